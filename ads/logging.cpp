/*
 * Passes the message on unchanged; callers add the prefix through Kv.
 */
#include "ads/logging.hpp"

#include "engine/services/log.hpp"

void Logging::Log(engine::Log& log, std::string_view message) { log.info(message); }
