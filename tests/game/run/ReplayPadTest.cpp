// Pad and gyroscope records in a replay file: written and read back exactly,
// files without them read as before, and a malformed one is refused with the
// line and the field.
#include <gtest/gtest.h>

#include <string>

#include "run/Replay.h"

using replay::InputRecord;

namespace {

// The version has to equal the "1.2.3" the tests hand to the reader, and the ten frames give room
// for events on frames 0 to 9, the last of which the round trip uses.
replay::Recording base() {
    replay::Recording r;
    r.version = "1.2.3";
    r.seed = 7;
    r.randomState = 0x1234;
    r.mode = "JiChu";
    r.frames = 10;
    return r;
}

// The value travels in x, and the point keeps its default. What the code stands for is noted
// beside each call in the round trip.
InputRecord padRecord(long frame, int code, int device, int control, float value) {
    InputRecord e;
    e.frame = frame;
    e.kind = InputRecord::Kind::Pad;
    e.code = code;
    e.device = device;
    e.control = control;
    e.x = value;
    return e;
}

InputRecord gyroRecord(long frame, int device, double x, double y, double z, double t) {
    InputRecord e;
    e.frame = frame;
    // Not zero, so that the round trip would notice a point that was dropped.
    e.point = 1;
    e.kind = InputRecord::Kind::Gyro;
    e.device = device;
    e.ax = x;
    e.ay = y;
    e.az = z;
    e.timestamp = t;
    return e;
}

TEST(ReplayPadTest, PadAndGyroRecordsReadBackExactly) {
    replay::Recording r = base();
    // The numbers are picked to strain the text form: a long fraction, a tiny 1e-7, negative
    // values and the device -1.
    r.events = {
        padRecord(0, 4, 3, 0, 0),                   // connected
        padRecord(1, 0, 3, 2, -0.123456789f),       // right stick x
        padRecord(1, 1, 3, 0, 0),                   // A down
        padRecord(2, 2, 3, 0, 0),                   // A up
        gyroRecord(3, 3, 0.1, -2.5, 1e-7, 0.05),
        gyroRecord(4, -1, -0.333333333, 0, 7.25, 1234.5),  // the device's own
        padRecord(9, 5, 3, 0, 0),                   // disconnected
    };
    const std::string text = replay::write(r);
    replay::Recording back;
    std::string error;
    ASSERT_TRUE(replay::read(text, "1.2.3", &back, &error)) << error << "\n" << text;
    // The loop below indexes both lists by the same i, so a different length must end the test
    // first.
    ASSERT_EQ(back.events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        const InputRecord &a = r.events[i], &b = back.events[i];
        EXPECT_EQ(b.kind, a.kind);
        EXPECT_EQ(b.frame, a.frame);
        EXPECT_EQ(b.point, a.point);
        EXPECT_EQ(b.code, a.code);
        EXPECT_EQ(b.device, a.device);
        EXPECT_EQ(b.control, a.control);
        // Exact equality, not nearness: the text must carry enough digits to give back the same
        // number.
        EXPECT_EQ(b.x, a.x);
        EXPECT_EQ(b.ax, a.ax);
        EXPECT_EQ(b.ay, a.ay);
        EXPECT_EQ(b.az, a.az);
        EXPECT_EQ(b.timestamp, a.timestamp);
    }
    // Writing what was read must give the same text, which also covers the header values the loop
    // does not compare.
    EXPECT_EQ(replay::write(back), text);
}

// A file as the game wrote them before pads were recorded.
const char* const kOlderFile =
    "veyrant-replay 1\nversion 1.2.3\nseed 7 000000001234\nmode JiChu 0 0\nlook - -\nwindow 0 0\n"
    "step 0.0166666675\nsettings 0\nframes 10\ntimes 0\nevents 3\ne 0 0 key 6 1\ne 2 0 touch 0 1 0 10 20\n"
    "e 5 1 tilt 0.5 0 -1 0.25\nend\n";

TEST(ReplayPadTest, AFileWithoutPadRecordsStillReads) {
    replay::Recording r;
    std::string error;
    ASSERT_TRUE(replay::read(kOlderFile, "1.2.3", &r, &error)) << error;
    ASSERT_EQ(r.events.size(), 3u);
    // The file holds a key, a touch and a tilt record in that order, so index 1 is the touch and
    // index 2 the tilt.
    EXPECT_EQ(r.events[1].kind, InputRecord::Kind::Touch);
    EXPECT_EQ(r.events[2].kind, InputRecord::Kind::Tilt);
}

TEST(ReplayPadTest, MalformedPadAndGyroRecordsAreRefused) {
    struct Bad {
        const char* line;
        const char* message;
    };
    const Bad cases[] = {
        {"e 1 0 pad 9 3 0 0", "line 12: the pad event 9 is outside 0..5"},
        {"e 1 0 pad 0 3 64 0", "line 12: the axis or button 64 is outside 0..63"},
        {"e 1 0 pad 0 3 2 1.5", "line 12: the axis value 1.5 is out of bounds"},
        {"e 1 0 pad 0 3 2 nan", "line 12: the axis value is not a number: 'nan'"},
        {"e 1 0 pad 0 x 2 0", "line 12: the controller is not a whole number: 'x'"},
        {"e 1 0 pad 0 3 2", "line 12: missing the axis value"},
        {"e 1 0 pad 0 3 2 0 7", "line 12: unexpected '7' at the end of the line"},
        {"e 1 0 gyro 3 inf 0 0 1", "line 12: x is not a number: 'inf'"},
        {"e 1 0 gyro 3 0 5000 0 1", "line 12: y 5000 is out of bounds"},
        {"e 1 0 gyro 3 0 0 0", "line 12: missing the time stamp"},
        {"e 1 0 gyro -2 0 0 0 1", "line 12: the gyroscope -2 is outside -1..1000000"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = kOlderFile;
        // The count is lowered to 1 to match the single record left, so that the error comes from
        // the bad line and not from a wrong count. The 9 is the length of "events 3" with its line
        // break.
        text.replace(text.find("events 3\n"), 9, "events 1\n" + std::string(c.line) + "\n");
        // Cuts out the three old records: the text up to the first of them is joined to the
        // closing "end". Both searches run on the text before it is replaced.
        text = text.substr(0, text.find("e 0 0 key")) + text.substr(text.find("end\n"));
        replay::Recording r;
        std::string error;
        EXPECT_FALSE(replay::read(text, "1.2.3", &r, &error)) << text;
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
