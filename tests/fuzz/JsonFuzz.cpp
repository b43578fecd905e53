// The JSON reader on its own, both ways the game calls it, and its writer's
// output read back: whatever the reader accepts must survive a round trip.
#include <string_view>

#include "engine/json/JsonText.h"
#include "fuzz/FuzzTarget.h"

VEYRANT_FUZZ_TARGET(json) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool comments : {false, true}) {
        eng::json::ReadOptions options;
        options.allowComments = comments;
        const eng::json::ReadResult r = eng::json::parse(text, options);
        if (!r) {
            if (r.error.empty()) fuzz::fail("a refused document came without a reason");
            continue;
        }
        if (r.value->isObject())
            for (const std::string& key : r.value->getMemberNames()) (void)eng::json::asInt((*r.value)[key]);
        const std::string written = eng::json::writeCompact(*r.value);
        const eng::json::ReadResult back = eng::json::parse(written);
        if (!back) fuzz::fail("the writer's own output does not read back");
        if (!(*back.value == *r.value) && eng::json::writeCompact(*back.value) != written)
            fuzz::fail("a value changed on its round trip");
    }
}
