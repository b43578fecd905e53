#pragma once
// What the command line shows of the run log (data/RunLog.h): --history, a
// table of the scores by mode, and --export, every run as CSV or JSON.
#include <string>

namespace RunHistory {

// Runs of a mode, its best and last score, the medians of its last 10 and
// last 100 scores and the trend: the median of the last 10 against that of
// the 10 before, in per cent ("-" below 20 runs). "no runs yet" for a log
// without runs.
std::string table(const std::string& logPath);

// The CSV export's first row.
std::string csvHeader();

// Writes every run of the log to `file`: CSV with a header row for ".csv",
// a JSON array for ".json" (either case). False, with the reason in
// `problem`, for another extension or a file that cannot be written; an
// existing file is only replaced once the new one is whole. `written`: the runs exported.
bool exportRuns(const std::string& logPath, const std::string& file, std::string* problem,
                long* written = nullptr);

// The command line's --history and --export on the log of the data folder:
// print, and return the exit status (0; 2 with a message on stderr).
int printHistory();
int exportTo(const std::string& file);

}  // namespace RunHistory
