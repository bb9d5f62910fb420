#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// How the device reaches the internet.
enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

/// A local calendar date and wall-clock time (month 1-12, day 1-31, hour 0-23).
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LocalDateTime&) const = default;
};

/// Facts about the device the game runs on, and the few requests the game makes of it.
///
/// Every fact reads the real machine unless an override is set; tests and QA scenarios set overrides
/// so their runs do not depend on the machine or the day:
///   key        value                                   real value when not overridden
///   date       YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS        the local clock (an overridden clock stands still;
///                                                       a date alone means midnight)
///   timezone   a standard name, "Pakistan Standard Time" the machine's zone (TZ, /etc/timezone,
///                                                       /etc/localtime) through timeZoneStandardName()
///   memory     megabytes, a whole number >= 0          MemTotal of /proc/meminfo (0 when unreadable)
///   online     none | carrier | wifi                   wifi (ViaLocalArea); the machine is not probed
///   appid      package identifier, "com.example.game"  "com.citydrive.game"
///
/// Opening an address only records it unless real opening is enabled; then the address is also
/// handed to the desktop opener as one argument of a new process (never through a shell), provided
/// it starts with a scheme ("https:", "market:", ...). Launch failures and openers that exit with an
/// error are reported through the problem callback (the next time an address is opened, or by
/// waitForOpeners). Openers still running when the device goes away finish on their own.
///
/// Main thread only.
class Device {
public:
    using ProblemSink = std::function<void(std::string_view)>;

    explicit Device(ProblemSink onProblem = {});
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    LocalDateTime localDateTime() const;
    std::string timeZoneStandardName() const;
    int systemMemoryMB() const;
    Reachability reachability() const;
    const std::string& appIdentifier() const;

    /// Records the address (see openedUrls) and, when real opening is enabled, opens it.
    void openUrl(std::string url);
    /// Every address the game asked to open, oldest first.
    const std::vector<std::string>& openedUrls() const;
    /// From now on addresses are also opened for real by `program` (looked up on PATH).
    void enableRealOpen(std::string program = "xdg-open");
    /// Blocks until every opener launched so far has exited, reporting the ones that failed.
    void waitForOpeners();

    /// The game asks for the screen never to dim or sleep while it runs.
    void setSleepTimeoutNever();
    bool screenAlwaysOn() const;

    /// The game asks to quit; the app loop ends the run when it sees this.
    void requestQuit();
    bool quitRequested() const;

    /// Sets one override from text (see the table above). A bad key or value changes nothing, returns
    /// false and says what was wrong in `error`.
    bool setOverride(std::string_view key, std::string_view value, std::string& error);
    void overrideLocalDateTime(LocalDateTime value);
    void overrideTimeZoneName(std::string value);
    void overrideSystemMemoryMB(int value);
    void overrideReachability(Reachability value);
    void overrideAppIdentifier(std::string value);

private:
    struct Opener {
        pid_t pid;
        std::string url;
    };

    void launchOpener(const std::string& url);
    void reapOpeners(bool wait);
    void report(const std::string& what) const;

    ProblemSink onProblem_;
    std::optional<LocalDateTime> dateTime_;
    std::optional<std::string> timeZoneName_;
    std::optional<int> memoryMB_;
    Reachability reachability_ = Reachability::ViaLocalArea;
    std::string appIdentifier_ = "com.citydrive.game";
    std::vector<std::string> openedUrls_;
    std::optional<std::string> openerProgram_;
    std::vector<Opener> openers_;
    bool screenAlwaysOn_ = false;
    bool quitRequested_ = false;
};

/// MemTotal of a /proc/meminfo text, in whole megabytes; nothing when the line is missing or bad.
std::optional<int> memTotalMB(std::string_view meminfo);

}  // namespace engine
