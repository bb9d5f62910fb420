#pragma once
// The ad layer's log helper: normal lines into the world's log. Many of its lines begin with
// `Prefix`, which makes them easy to pick out of a device log.
#include <string>
#include <string_view>

namespace engine {
class Log;
}

class Logging {
public:
    static constexpr std::string_view Prefix = "KV >> ";
    static void Log(engine::Log& log, std::string_view message);
    // The message behind the prefix.
    static std::string Kv(std::string_view message) { return std::string(Prefix) + std::string(message); }
};
