#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "quillox/plugins/ads/AdsConfig.h"

// Names every screen of the game shares: packaged folders and files, fonts, sounds, the design
// sizes, and the analytics vocabulary. Paths are relative to the packaged resources; directory
// names end in '/' so that `DIR_IMAGES_MAIN + "main_bg.png"` is the whole path. They are
// std::string rather than char pointers precisely so that this concatenation works; every
// initializer is a plain literal so that the strings are ready before any other static code runs.

// --- Folders -------------------------------------------------------------------------------------
inline const std::string DIR_IMAGES_COMMON = "images/common/";
inline const std::string DIR_IMAGES_SPLASH = "images/splash/";
inline const std::string DIR_IMAGES_MAIN = "images/main/";
inline const std::string DIR_IMAGES_GAME = "images/game/";
inline const std::string DIR_IMAGES_EXIT = "images/exit/";
inline const std::string DIR_IMAGES_SETTING = "images/setting/";
inline const std::string DIR_IMAGES_PAUSE = "images/pause/";
inline const std::string DIR_IMAGES_UPDATE = "images/update/";
inline const std::string DIR_CONTENT_DATA = "content/data/";
inline const std::string DIR_CONTENT_WORLD_MAP = "content/world_map/";
inline const std::string DIR_CONTENT_PUZZLE = "content/puzzle/";
// The interface pictures and puzzle pictures again at twice the pixel density, same names.
inline const std::string DIR_RESOLUTION_2X = "2x";

// --- Animations ----------------------------------------------------------------------------------
inline const std::string ANIM_LOGO = "images/splash/vextrel_logo.json";
inline const std::string ANIM_NAME_RUN = "run";

// --- Fonts ---------------------------------------------------------------------------------------
inline const std::string FONT_COMMODORE = "fonts/Commodore.ttf";
inline const std::string FONT_SABO_FILLED = "fonts/Sabo-Filled.otf";
inline const std::string FONT_MANIA = "fonts/mania.ttf";

// --- Sounds --------------------------------------------------------------------------------------
inline const std::string SOUND_BGM_MAIN = "sounds/bgm_01.mp3";
inline const std::string SOUND_BGM_GAME = "sounds/bgm_03.mp3";
inline const std::string SOUND_CLICK = "sounds/effect_01.mp3";
inline const std::string SOUND_TILE_DROP = "sounds/effect_08.mp3";
inline const std::string SOUND_CLEAR_STAMP = "sounds/effect_09.mp3";
inline const std::string SOUND_PUZZLE_CLEAR = "sounds/effect_10.mp3";

// --- Configuration -------------------------------------------------------------------------------
inline const std::string GAME_CONFIG_FILE = "game_config.json";
inline const std::string GAME_CONFIG_PATH = "config/game_config.json";
inline const std::string DEFAULT_CONFIG_VERSION = "1.0.0";
inline const std::string PLUGIN_CONFIG_PATH = "config/plugin_config.json";

// --- Look ----------------------------------------------------------------------------------------
// Half-transparent black: dark enough to push the screen back, light enough to keep it readable.
inline constexpr engine::Color4B POPUP_DIM_COLOR{0, 0, 0, 127};
inline constexpr engine::Size DESIGN_SIZE_PHONE{720.f, 1280.f};
inline constexpr engine::Size DESIGN_SIZE_PAD{960.f, 1280.f};

// --- Analytics: screens --------------------------------------------------------------------------
inline const std::string ANALYTICS_SCREEN_SPLASH = "splash";
inline const std::string ANALYTICS_SCREEN_MAIN = "main";
inline const std::string ANALYTICS_SCREEN_GAME = "game";

// --- Analytics: events ---------------------------------------------------------------------------
inline const std::string ANALYTICS_EVENT_PUZZLE_SELECT = "puzzle_select";
inline const std::string ANALYTICS_EVENT_PUZZLE_VIEW_ADS = "puzzle_view_ads";
inline const std::string ANALYTICS_EVENT_PUZZLE_PLAY = "puzzle_play";
inline const std::string ANALYTICS_EVENT_PUZZLE_RETRY = "puzzle_retry";
inline const std::string ANALYTICS_EVENT_PUZZLE_GIVE_UP = "puzzle_give_up";
inline const std::string ANALYTICS_EVENT_PUZZLE_CLEAR = "puzzle_clear";
inline const std::string ANALYTICS_EVENT_NEW_PUZZLE_CLEAR = "new_puzzle_clear";
inline const std::string ANALYTICS_EVENT_ALL_NORMAL_PUZZLE_CLEAR = "all_normal_puzzle_clear";
inline const std::string ANALYTICS_EVENT_ALL_PUZZLE_CLEAR = "all_puzzle_clear";
inline const std::string ANALYTICS_EVENT_PUZZLE_THUMBNAIL = "puzzle_thumbnail";
inline const std::string ANALYTICS_EVENT_REVIEW_POPUP = "review_popup";
inline const std::string ANALYTICS_EVENT_ITEM_BOX_CLICK = "item_box_click";
inline const std::string ANALYTICS_EVENT_ITEM_USE = "item_use";
inline const std::string ANALYTICS_EVENT_CREDIT = "credit";
inline const std::string ANALYTICS_EVENT_MORE_GAMES = "more_games";
inline const std::string ANALYTICS_EVENT_DEBUG_CONTINUE_REWARDED_AD = "debug_continue_rewarded_ad";
inline const std::string ANALYTICS_EVENT_DEBUG_REWARDED_AD = "debug_rewarded_ad";

// --- Analytics: parameters -----------------------------------------------------------------------
inline const std::string ANALYTICS_PARAM_PUZZLE_ID = "puzzle_id";
inline const std::string ANALYTICS_PARAM_DIFFICULTY = "difficulty";
inline const std::string ANALYTICS_PARAM_SUMMARY = "summary";
inline const std::string ANALYTICS_PARAM_ITEM_NAME = "item_name";

// --- Advert platforms ----------------------------------------------------------------------------
// AD_PLATFORM_NAMES (the configuration names of the ad networks, indexed by the AdPlatform
// value) comes with the advert plug-in's AdsConfig.h, included above.
