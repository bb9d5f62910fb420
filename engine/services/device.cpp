/*
 * Answers what the game asks about its device, where an overridden value wins over the system's
 * own. Date, time zone and memory fall back to the system, while reachability and the app
 * identifier are plain stored values. setOverride parses text into those same overrides. Opened
 * addresses are recorded, and once enableRealOpen has named a program they are also handed to it
 * in a child process, which stays in openers_ until reapOpeners collects its exit status. Nothing
 * here takes a lock.
 */
#include "engine/services/device.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/services/time_zone_name.hpp"

namespace engine {

namespace {

// Digits only, no sign: "0042" reads as 42.
std::optional<int> parseNumber(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for int fails here instead of wrapping.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
    // YYYY-MM-DD, optionally followed by THH:MM:SS.
    const bool withTime = text.size() == 19;
    // The length is tested first, which makes the fixed positions below safe to index: 10
    // characters for a date, 19 with a time.
    if (!(text.size() == 10 || withTime) || text[4] != '-' || text[7] != '-' ||
        (withTime && (text[10] != 'T' || text[13] != ':' || text[16] != ':'))) {
        return std::nullopt;
    }
    const auto field = [text](std::size_t at, std::size_t length) { return parseNumber(text.substr(at, length)); };
    const auto year = field(0, 4), month = field(5, 2), day = field(8, 2);
    // A date alone means midnight: the missing parts become 0, which counts as present in the test
    // below.
    const auto hour = withTime ? field(11, 2) : 0, minute = withTime ? field(14, 2) : 0,
               second = withTime ? field(17, 2) : 0;
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // date.ok() knows month lengths and leap years, so 2023-02-29 is refused and 2024-02-29
    // accepted. Year 0 is valid to chrono, hence the separate test.
    if (*year < 1 || !date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    return LocalDateTime{*year, *month, *day, *hour, *minute, *second};
}

std::optional<Reachability> parseReachability(std::string_view text) {
    if (text == "none") {
        return Reachability::NotReachable;
    }
    if (text == "carrier") {
        return Reachability::ViaCarrier;
    }
    if (text == "wifi") {
        return Reachability::ViaLocalArea;
    }
    return std::nullopt;
}

// Dot-separated parts of letters, digits and '_', as package identifiers are.
bool isPackageIdentifier(std::string_view text) {
    bool partStarted = false;
    for (const char c : text) {
        if (c == '.') {
            if (!partStarted) {
                return false;
            }
            partStarted = false;
        } else if (std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_') {
            partStarted = true;
        } else {
            return false;
        }
    }
    // False for empty text and after a trailing dot, so "com.game" passes while "com.", ".com" and
    // "a..b" do not.
    return partStarted;
}

// "scheme:rest" with an RFC 3986 scheme, and no control characters anywhere. This also keeps the
// address from ever reading as an option of the opener.
bool isOpenableAddress(std::string_view url) {
    const auto colon = url.find(':');
    // There must be text on both sides of the first colon, and the first character must be a
    // letter: "mailto:x" passes, "mailto:" and "1a:x" do not.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == url.size() ||
        std::isalpha(static_cast<unsigned char>(url.front())) == 0) {
        return false;
    }
    const std::string_view scheme = url.substr(0, colon);
    const bool schemeOk = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
    });
    return schemeOk && std::none_of(url.begin(), url.end(),
                                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

std::optional<int> memTotalMB(std::string_view meminfo) {
    constexpr std::string_view label = "MemTotal:";
    for (std::size_t start = 0; start < meminfo.size();) {
        // The last line may lack a line break; find then gives npos, and min turns that into the
        // end of the text.
        const std::size_t end = std::min(meminfo.find('\n', start), meminfo.size());
        std::string_view line = meminfo.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(label)) {
            continue;
        }
        line.remove_prefix(label.size());
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (!line.ends_with(" kB")) {
            return std::nullopt;
        }
        long long kilobytes = 0;
        // The 3 characters of " kB" are left out, and the digits must fill all the rest. For
        // "MemTotal: 16384000 kB" this reads 16384000, and dividing by 1024 gives 16000.
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size() - 3, kilobytes);
        if (ec != std::errc() || ptr != line.data() + line.size() - 3 || kilobytes < 0 ||
            kilobytes / 1024 > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(kilobytes / 1024);
    }
    return std::nullopt;
}

Device::Device(ProblemSink onProblem) : onProblem_(std::move(onProblem)) {}

LocalDateTime Device::localDateTime() const {
    if (dateTime_) {
        // An overridden time stands still: the same value is returned until it is overridden
        // again.
        return *dateTime_;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::string Device::timeZoneStandardName() const {
    // The engine:: prefix is needed because this method hides the free function of the same name.
    return timeZoneName_ ? *timeZoneName_ : engine::timeZoneStandardName(localZoneId());
}

int Device::systemMemoryMB() const {
    if (memoryMB_) {
        return *memoryMB_;
    }
    std::ifstream file("/proc/meminfo");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // If the file cannot be read the text is empty, no MemTotal line is found, and the result is
    // 0.
    return memTotalMB(text).value_or(0);
}

Reachability Device::reachability() const { return reachability_; }

const std::string& Device::appIdentifier() const { return appIdentifier_; }

void Device::openUrl(std::string url) {
    if (openerProgram_) {
        // Must come before the move below, which empties url. The address is recorded whether or
        // not the opener could start.
        launchOpener(url);
    }
    openedUrls_.push_back(std::move(url));
}

const std::vector<std::string>& Device::openedUrls() const { return openedUrls_; }

void Device::enableRealOpen(std::string program) { openerProgram_ = std::move(program); }

// Blocks until the openers still listed have exited, and reports those that failed.
void Device::waitForOpeners() { reapOpeners(true); }

void Device::launchOpener(const std::string& url) {
    // Collects finished openers without waiting, so that they do not pile up as zombie processes
    // between launches.
    reapOpeners(false);
    if (!isOpenableAddress(url)) {
        report("device: not opening " + quoted(url) + ": it is not an address with a scheme");
        return;
    }
    // argv needs writable char pointers, so program and address are copied into local strings that
    // outlive the spawn call.
    std::string program = *openerProgram_;
    std::string argument = url;
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error number itself instead of setting errno. No
    // shell is involved, so the address reaches the program as a single argument, whatever
    // characters it holds.
    if (const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ); rc != 0) {
        report("device: could not start " + program + " for " + quoted(url) + " (" + std::strerror(rc) + ")");
        return;
    }
    openers_.push_back({pid, url});
}

void Device::reapOpeners(bool wait) {
    std::erase_if(openers_, [this, wait](const Opener& opener) {
        int status = 0;
        pid_t done = 0;
        do {
            done = waitpid(opener.pid, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        // Only the non-waiting mode returns 0; keeping the entry lets a later call collect the
        // child.
        if (done == 0) {
            return false;  // still running
        }
        // Exit status 0 counts as success and is silent. If waitpid itself failed there is no
        // status to judge, so the entry is dropped without a report.
        if (done == opener.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            const std::string how = WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                                      : "was stopped by a signal";
            report("device: opening " + quoted(opener.url) + " failed: the opener " + how);
        }
        return true;
    });
}

void Device::report(const std::string& what) const {
    // Without a sink, problems are dropped, as calling an empty std::function would throw.
    if (onProblem_) {
        onProblem_(what);
    }
}

void Device::setSleepTimeoutNever() { screenAlwaysOn_ = true; }

bool Device::screenAlwaysOn() const { return screenAlwaysOn_; }

void Device::requestQuit() { quitRequested_ = true; }

bool Device::quitRequested() const { return quitRequested_; }

bool Device::setOverride(std::string_view key, std::string_view value, std::string& error) {
    // Each key parses first and stores only on success, so a refused value leaves the earlier one
    // in force. The error text is written only when the result is false.
    if (key == "date") {
        if (const auto parsed = parseDateTime(value)) {
            overrideLocalDateTime(*parsed);
            return true;
        }
        error = "date " + quoted(value) + " is not a valid date (expected YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS)";
    } else if (key == "timezone") {
        if (!value.empty()) {
            overrideTimeZoneName(std::string(value));
            return true;
        }
        error = "timezone needs a standard name such as \"Pakistan Standard Time\"";
    } else if (key == "memory") {
        // Digits only, so "0" is accepted while "-5" and "512MB" are refused.
        if (const auto parsed = parseNumber(value)) {
            overrideSystemMemoryMB(*parsed);
            return true;
        }
        error = "memory " + quoted(value) + " is not a whole number of megabytes";
    } else if (key == "online") {
        if (const auto parsed = parseReachability(value)) {
            overrideReachability(*parsed);
            return true;
        }
        error = "online " + quoted(value) + " is not one of none, carrier, wifi";
    } else if (key == "appid") {
        if (isPackageIdentifier(value)) {
            overrideAppIdentifier(std::string(value));
            return true;
        }
        error = "appid " + quoted(value) + " is not a package identifier (dot-separated letters, digits and _)";
    } else {
        error = "unknown device fact " + quoted(key) + " (expected date, timezone, memory, online or appid)";
    }
    return false;
}

// The override methods take the value as given; the checks are in setOverride, so a direct caller
// must pass a sensible one.
void Device::overrideLocalDateTime(LocalDateTime value) { dateTime_ = value; }

void Device::overrideTimeZoneName(std::string value) { timeZoneName_ = std::move(value); }

void Device::overrideSystemMemoryMB(int value) { memoryMB_ = value; }

void Device::overrideReachability(Reachability value) { reachability_ = value; }

void Device::overrideAppIdentifier(std::string value) { appIdentifier_ = std::move(value); }

}  // namespace engine
