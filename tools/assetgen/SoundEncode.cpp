/*
 * Writes float samples as a 16-bit PCM WAV, then builds and runs the command line that compresses
 * such a file. The steps meet only through paths and argument lists: encoderArgs returns a vector
 * whose first item is the program name, and runProgram looks that name up, starts it and waits for
 * it. The WAV has to be complete on disk before the encoder that reads it is started.
 */
#include "SoundEncode.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace assetgen {
namespace encode {

namespace fs = std::filesystem;

// Shifting writes the lowest byte first whatever the host's byte order: 44100 (0xAC44) in two
// bytes becomes 44 AC.
static void putLe(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool writeWav(const fs::path& path, const Audio& a) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t frames = uint32_t(a.l.size());
    const uint32_t ch = uint32_t(a.channels);
    const uint32_t dataBytes = frames * ch * 2;
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header, so it is the 44 header bytes less 8,
    // plus the samples.
    putLe(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    putLe(f, 16, 4);
    putLe(f, 1, 2);  // PCM
    putLe(f, ch, 2);
    putLe(f, synth::kRate, 4);
    putLe(f, synth::kRate * ch * 2, 4);
    putLe(f, ch * 2, 2);
    putLe(f, 16, 2);
    f.write("data", 4);
    putLe(f, dataBytes, 4);
    std::vector<char> bytes;
    bytes.reserve(dataBytes);
    auto put16 = [&](float v) {
        // Clamping comes before scaling, because only the low 16 bits are stored and an overshoot
        // would wrap to the opposite sign.
        int s = int(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        bytes.push_back(char(s & 0xFF));
        bytes.push_back(char((s >> 8) & 0xFF));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        put16(a.l[i]);
        // The right channel is indexed by the left one's length, so for stereo r must hold at
        // least as many samples as l.
        if (ch == 2) put16(a.r[i]);
    }
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

static std::string findProgram(const std::string& name) {
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs a program with an argument vector (no shell), stdin and stdout on /dev/null.
bool runProgram(const std::vector<std::string>& args, std::string* error) {
    std::string exe = findProgram(args[0]);
    if (exe.empty()) {
        *error = args[0] + " not found on PATH";
        return false;
    }
    // These pointers borrow the strings in args. The list is built before the fork, which leaves
    // the child only descriptor and exec calls.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Close-on-exec drops this descriptor in the encoder, while the dup2 copies stay open.
    // Standard error is left alone, so encoder messages still show.
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        if (devnull >= 0) close(devnull);
        return false;
    }
    if (pid == 0) {
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
        }
        execv(exe.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, and 127 reaches
        // the parent as an ordinary failure.
        _exit(127);
    }
    if (devnull >= 0) close(devnull);
    int status = 0;
    // A signal can interrupt the wait, and returning then would leave the child unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = std::string("waitpid: ") + std::strerror(errno);
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = args[0] + " failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

std::vector<std::string> encoderArgs(Codec codec, const Audio& a, const std::string& wav, const std::string& out) {
    if (codec == Codec::Mp3) {
        // CBR with the LAME header, whose delay and padding fields let decoders
        // trim the encoder's silence: the loops stay sample-exact.
        const char* rate = a.channels == 2 ? "192" : "128";
        return {"lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", rate, "-m", a.channels == 2 ? "j" : "m",
                wav, out};
    }
    return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "128k",
            "-fflags", "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart", out};
}

}  // namespace encode
}  // namespace assetgen
