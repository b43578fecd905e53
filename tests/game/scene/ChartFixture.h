#pragma once
// The chart board runs on the shared game fixture with the language table read.
#include "support/GameTest.h"

#include <string>

#include "data/RunLog.h"
#include "engine/json/JsonText.h"

namespace charttest {

// A run log line holding the fields of `fields` (a JSON object: date, mode,
// score...) and the defaults for the rest, so the log's reader takes it
// whole; text that is no object stays as it is (a damaged line).
inline std::string runLine(const std::string& fields) {
    const eng::json::ReadResult r = eng::json::parse(fields);
    if (!r || !r.value->isObject()) return fields;
    Json::Value whole = RunLog::toJson(RunRecord());
    whole["version"] = "test";
    for (const std::string& key : r.value->getMemberNames()) whole[key] = (*r.value)[key];
    const std::optional<RunRecord> run = RunLog::fromJson(whole);
    return run ? RunLog::toLine(*run) : fields;
}


using gametest::gameSearchPaths;

class ChartTest : public gametest::GameTest {
protected:
    bool loadsLanguageTable() const override { return true; }
};

}  // namespace charttest
