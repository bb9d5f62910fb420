/*
 * Turns a time zone id into its long standard name and works out which id this machine uses. The
 * local lookup asks the environment first, then two files under /etc, and passes a TZ value or
 * link target through the same prefix stripping, so both forms end up as a bare id. The name
 * lookup is a binary search in a table fixed at compile time, and an id without an entry comes
 * back as its own name. No state is kept between calls, so a changed TZ shows up in the next one.
 */
#include "engine/services/time_zone_name.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace engine {

namespace {

using Name = std::pair<std::string_view, std::string_view>;

// Zone id -> long standard name, sorted by id for binary search. Covers the zones most players are
// in; the rest fall back to their id.
constexpr std::array kStandardNames{
    Name{"Africa/Cairo", "Eastern European Standard Time"},
    Name{"Africa/Casablanca", "Western European Standard Time"},
    Name{"Africa/Johannesburg", "South Africa Standard Time"},
    Name{"Africa/Lagos", "West Africa Standard Time"},
    Name{"Africa/Nairobi", "East Africa Time"},
    Name{"America/Anchorage", "Alaska Standard Time"},
    Name{"America/Argentina/Buenos_Aires", "Argentina Standard Time"},
    Name{"America/Bogota", "Colombia Standard Time"},
    Name{"America/Chicago", "Central Standard Time"},
    Name{"America/Denver", "Mountain Standard Time"},
    Name{"America/Halifax", "Atlantic Standard Time"},
    Name{"America/Los_Angeles", "Pacific Standard Time"},
    Name{"America/Mexico_City", "Central Standard Time"},
    Name{"America/New_York", "Eastern Standard Time"},
    Name{"America/Phoenix", "Mountain Standard Time"},
    Name{"America/Sao_Paulo", "Brasilia Standard Time"},
    Name{"America/Toronto", "Eastern Standard Time"},
    Name{"America/Vancouver", "Pacific Standard Time"},
    Name{"Asia/Baghdad", "Arabian Standard Time"},
    Name{"Asia/Bangkok", "Indochina Time"},
    Name{"Asia/Calcutta", "India Standard Time"},
    Name{"Asia/Colombo", "India Standard Time"},
    Name{"Asia/Dhaka", "Bangladesh Standard Time"},
    Name{"Asia/Dubai", "Gulf Standard Time"},
    Name{"Asia/Ho_Chi_Minh", "Indochina Time"},
    Name{"Asia/Hong_Kong", "Hong Kong Standard Time"},
    Name{"Asia/Jakarta", "Western Indonesia Time"},
    Name{"Asia/Jerusalem", "Israel Standard Time"},
    Name{"Asia/Kabul", "Afghanistan Time"},
    Name{"Asia/Karachi", "Pakistan Standard Time"},
    Name{"Asia/Kathmandu", "Nepal Time"},
    Name{"Asia/Kolkata", "India Standard Time"},
    Name{"Asia/Kuala_Lumpur", "Malaysia Time"},
    Name{"Asia/Kuwait", "Arabian Standard Time"},
    Name{"Asia/Manila", "Philippine Standard Time"},
    Name{"Asia/Qatar", "Arabian Standard Time"},
    Name{"Asia/Riyadh", "Arabian Standard Time"},
    Name{"Asia/Seoul", "Korean Standard Time"},
    Name{"Asia/Shanghai", "China Standard Time"},
    Name{"Asia/Singapore", "Singapore Standard Time"},
    Name{"Asia/Taipei", "Taipei Standard Time"},
    Name{"Asia/Tehran", "Iran Standard Time"},
    Name{"Asia/Tokyo", "Japan Standard Time"},
    Name{"Australia/Adelaide", "Australian Central Standard Time"},
    Name{"Australia/Brisbane", "Australian Eastern Standard Time"},
    Name{"Australia/Melbourne", "Australian Eastern Standard Time"},
    Name{"Australia/Perth", "Australian Western Standard Time"},
    Name{"Australia/Sydney", "Australian Eastern Standard Time"},
    Name{"Etc/GMT", "Greenwich Mean Time"},
    Name{"Etc/UTC", "Coordinated Universal Time"},
    Name{"Etc/Universal", "Coordinated Universal Time"},
    Name{"Europe/Amsterdam", "Central European Standard Time"},
    Name{"Europe/Athens", "Eastern European Standard Time"},
    Name{"Europe/Berlin", "Central European Standard Time"},
    Name{"Europe/Brussels", "Central European Standard Time"},
    Name{"Europe/Bucharest", "Eastern European Standard Time"},
    Name{"Europe/Dublin", "Greenwich Mean Time"},
    Name{"Europe/Helsinki", "Eastern European Standard Time"},
    Name{"Europe/Kiev", "Eastern European Standard Time"},
    Name{"Europe/Kyiv", "Eastern European Standard Time"},
    Name{"Europe/Lisbon", "Western European Standard Time"},
    Name{"Europe/London", "Greenwich Mean Time"},
    Name{"Europe/Madrid", "Central European Standard Time"},
    Name{"Europe/Moscow", "Moscow Standard Time"},
    Name{"Europe/Paris", "Central European Standard Time"},
    Name{"Europe/Rome", "Central European Standard Time"},
    Name{"Europe/Stockholm", "Central European Standard Time"},
    Name{"Europe/Vienna", "Central European Standard Time"},
    Name{"Europe/Warsaw", "Central European Standard Time"},
    Name{"Europe/Zurich", "Central European Standard Time"},
    Name{"GMT", "Greenwich Mean Time"},
    Name{"Pacific/Auckland", "New Zealand Standard Time"},
    Name{"Pacific/Honolulu", "Hawaii-Aleutian Standard Time"},
    Name{"UTC", "Coordinated Universal Time"},
    Name{"Universal", "Coordinated Universal Time"},
    Name{"Zulu", "Coordinated Universal Time"},
};

// The binary search in timeZoneStandardName depends on this order, so a row added out of place
// stops the build. The order is by byte value, with capitals before small letters: "Etc/UTC"
// stands before "Etc/Universal" because 'T' sorts before 'n'.
static_assert(std::is_sorted(kStandardNames.begin(), kStandardNames.end(),
                             [](const Name& a, const Name& b) { return a.first < b.first; }));

// The closing slash is part of the marker, so skipping its length lands on the first character of
// the id.
constexpr std::string_view kZoneInfo = "zoneinfo/";

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Empty or all-blank text ends here; substr would throw std::out_of_range if it were given
    // npos as its start.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    // Both ends are inclusive, hence the + 1: " UTC\n" has first = 1 and last = 3, which keeps 3
    // characters.
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string timeZoneStandardName(std::string_view zoneId) {
    const std::string_view id = zoneId.empty() ? std::string_view("UTC") : zoneId;
    // Gives the first entry whose id is not less than the one sought, which need not be a match:
    // "Asia/Aden" lands on "Asia/Baghdad", and an id after "Zulu" lands on end(). Both cases have
    // to be ruled out before the name is used.
    const auto found = std::lower_bound(kStandardNames.begin(), kStandardNames.end(), id,
                                        [](const Name& entry, std::string_view key) { return entry.first < key; });
    if (found != kStandardNames.end() && found->first == id) {
        return std::string(found->second);
    }
    return std::string(id);
}

std::string zoneIdFromSetting(std::string_view setting) {
    if (!setting.empty() && setting.front() == ':') {
        setting.remove_prefix(1);
    }
    // The last occurrence counts, so whatever folders come before it are dropped, in absolute and
    // relative paths alike. In "/usr/share/zoneinfo/Asia/Karachi" the marker starts at 11 and is 9
    // long, so 20 characters go and "Asia/Karachi" remains.
    if (const auto at = setting.rfind(kZoneInfo); at != setting.npos) {
        setting.remove_prefix(at + kZoneInfo.size());
    }
    return trimmed(setting);
}

std::string localZoneId() {
    // An empty TZ counts as unset, while a non-empty one settles the answer and the files are not
    // consulted.
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        return zoneIdFromSetting(tz);
    }
    if (std::ifstream file("/etc/timezone"); file) {
        std::string line;
        std::getline(file, line);
        // Only the first line is looked at; if it is blank, the search goes on to the link.
        if (std::string id = trimmed(line); !id.empty()) {
            return id;
        }
    }
    std::error_code ec;
    // Reads the link's own text without following it, so a relative target is fine. With the error
    // code, a missing path or a regular file gives an empty id instead of an exception.
    const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    return ec ? std::string() : zoneIdFromSetting(target.string());
}

}  // namespace engine
