#include "gameplay/game_play_handler.hpp"

engine::Handle<GamePlayHandler> GamePlayHandler::instance;
std::mutex GamePlayHandler::padlock;
