#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The long English standard name of a time zone ("Pakistan Standard Time", "India Standard Time",
/// "Central European Standard Time", "Coordinated Universal Time") for a zone id such as
/// "Asia/Karachi". Game settings compare against these names. A zone id the table does not know is
/// returned unchanged; an empty id means UTC.
std::string timeZoneStandardName(std::string_view zoneId);

/// The zone id named by a TZ-style setting or a zone file path: ":Asia/Karachi",
/// "/usr/share/zoneinfo/Asia/Karachi" and "../usr/share/zoneinfo/Asia/Karachi" all give "Asia/Karachi";
/// anything else is returned as it stands (trimmed).
std::string zoneIdFromSetting(std::string_view setting);

/// The zone id of this machine: the TZ variable when set, else /etc/timezone, else the target of the
/// /etc/localtime link; empty when none of them tells.
std::string localZoneId();

}  // namespace engine
