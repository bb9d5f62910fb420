#include "gameplay/ui_manager.hpp"

engine::Handle<UIManager> UIManager::instance;
