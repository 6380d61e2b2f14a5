/*
 * Holds the fixed list of interface pictures and gives access to it as a whole or by path. The
 * list drives generateUiImages: it makes a canvas of each entry's size, finds the drawer
 * registered under the entry's path and writes the result to that same path below the resource
 * root. The path therefore ties together the list, the drawer tables and the files on disk, and
 * has to be spelled the same in all of them. The table is a compile-time constant, so what both
 * functions hand out stays valid for the whole run and needs no lock.
 */
#include "tools/assetgen/ui/UiInventory.h"

#include <array>

namespace assetgen::ui {

namespace {

// An entry gives the path, the width and height at scale 1, a description of the picture and the
// words on it, with line breaks between separate pieces of text. A new entry also needs a drawer
// under exactly the same path in one of the add...Drawers functions; without one generateUiImages
// counts a failure and returns false. A drawer without an entry is not run by generateUiImages.
// Paths have to be unique, since two entries with one path would write the same file, possibly at
// the same time from two workers. The array's length is deduced, so there is no count to update,
// but each element has to be a spelled-out UiImageEntry.
constexpr std::array kInventory = {
    // images/common: shared by the puzzle view, the pause and settings popups, credits, banner.
    UiImageEntry{"images/common/common_bg_cover.png", 720, 1280,
                 "full-window backdrop behind the puzzle board and the credits: soft sky gradient "
                 "with faint puzzle-piece pattern",
                 ""},
    UiImageEntry{"images/common/common_banner_bg.png", 720, 100,
                 "banner strip at the bottom of the map, shown until an advert fills it", ""},
    UiImageEntry{"images/common/common_btn_bgm_on.png", 140, 140,
                 "round music switch, on: blue button with a white note", ""},
    UiImageEntry{"images/common/common_btn_bgm_off.png", 140, 140,
                 "round music switch, off: grey button, note crossed out", ""},
    UiImageEntry{"images/common/common_btn_effect_on.png", 140, 140,
                 "round sound-effect switch, on: orange button with a speaker and waves", ""},
    UiImageEntry{"images/common/common_btn_effect_off.png", 140, 140,
                 "round sound-effect switch, off: grey button, speaker crossed out", ""},

    // images/main: the title, the map's markers, the difficulty and unlock card, credits.
    UiImageEntry{"images/main/main_title.png", 640, 300,
                 "game logo over the map: TESSAROAM in chunky letters on a ribbon; the bobbing "
                 "title marker stands on its upper left",
                 "TESSAROAM\nPICTURE PUZZLE TRAVEL"},
    UiImageEntry{"images/main/main_title_marker.png", 96, 128,
                 "map pin with a puzzle piece, bobbing above the logo (opens the credits)", ""},
    UiImageEntry{"images/main/main_touch_screen.png", 520, 84, "blinking prompt on a soft pill",
                 "TOUCH THE SCREEN"},
    UiImageEntry{"images/main/main_btn_setting.png", 88, 88, "round gear button, top right", ""},
    UiImageEntry{"images/main/main_bg_ui_difficulty.png", 600, 380,
                 "difficulty card, a travel ticket: white with a blue header band, room for the "
                 "144-point thumbnail on the left and the name and subtitle on the right",
                 "CHOOSE YOUR TRIP"},
    UiImageEntry{"images/main/main_btn_easy.png", 148, 84, "green difficulty button with one star",
                 "EASY"},
    UiImageEntry{"images/main/main_btn_normal.png", 148, 84,
                 "orange difficulty button with two stars", "NORMAL"},
    UiImageEntry{"images/main/main_btn_hard.png", 148, 84, "red difficulty button with three stars",
                 "HARD"},
    UiImageEntry{"images/main/main_ui_view_ads_bottom.png", 420, 240,
                 "locked tab peeking out above the unlock card: red tab with a padlock (the lower "
                 "part hides behind the card)",
                 "LOCKED"},
    UiImageEntry{"images/main/main_ui_view_ads_cover.png", 560, 90,
                 "ribbon across the card where the difficulty buttons will appear",
                 "WATCH VIDEOS TO UNLOCK"},
    UiImageEntry{"images/main/main_btn_view_ads.png", 280, 130,
                 "green video button: play icon and WATCH on top, a dark counter pill with the "
                 "slash between videos watched and videos needed below",
                 "WATCH\n/"},
    UiImageEntry{"images/main/main_ui_view_ads.png", 48, 40,
                 "small video badge (play symbol) over a locked marker's picture", ""},
    UiImageEntry{"images/main/main_icon_airplane.png", 44, 44,
                 "little airplane on the marker of the puzzle played last", ""},
    UiImageEntry{"images/main/main_star1.png", 72, 28,
                 "ribbon under a cleared marker with one gold star (cleared on easy)", ""},
    UiImageEntry{"images/main/main_star2.png", 72, 28, "ribbon with two gold stars (normal)", ""},
    UiImageEntry{"images/main/main_star3.png", 72, 28, "ribbon with three gold stars (hard)", ""},
    UiImageEntry{"images/main/main_more_games.png", 300, 76,
                 "purple button centred in the banner strip", "MORE GAMES"},
    UiImageEntry{"images/main/main_title_vextrel.png", 560, 170,
                 "credits heading: the Vextrel brand mark over a ribbon", "VEXTREL\nCREDITS"},
    UiImageEntry{"images/main/main_character_01.png", 150, 150,
                 "credits character: round robot with a laptop (programming)", ""},
    UiImageEntry{"images/main/main_character_02.png", 150, 150,
                 "credits character: cat with a ruler and pencil (design)", ""},
    UiImageEntry{"images/main/main_character_03.png", 150, 150,
                 "credits character: bear with a beret and a palette (art)", ""},
    UiImageEntry{"images/main/main_character_04.png", 150, 150,
                 "credits character: bird with speech bubbles (translation)", ""},
    UiImageEntry{"images/main/main_character_05.png", 150, 150,
                 "credits character: frog with a film camera (promotional video)", ""},

    // images/game: the puzzle view, its tutorial, the gift balloon and popup, the review popup.
    UiImageEntry{"images/game/game_bg_boarding_pass.png", 688, 280,
                 "header of the puzzle view as a boarding pass: photo slot for the preview, name "
                 "lines, a LEVEL row with two star slots, a perforated stub for the CLEAR stamp",
                 "BOARDING PASS\nLEVEL\nGATE"},
    UiImageEntry{"images/game/game_btn_pause.png", 88, 88, "round pause button, top right", ""},
    UiImageEntry{"images/game/game_btn_magnifier.png", 60, 60,
                 "magnifier badge on the preview's corner (tap to see the whole picture)", ""},
    UiImageEntry{"images/game/game_icon_star.png", 52, 52, "gold difficulty star", ""},
    UiImageEntry{"images/game/game_btn_goodjob.png", 420, 130,
                 "big green button that closes a solved puzzle", "GOOD JOB!"},
    UiImageEntry{"images/game/game_stamp_clear.png", 220, 130,
                 "red rubber stamp slammed on the boarding pass", "CLEAR"},
    UiImageEntry{"images/game/game_ui_incorrect_puzzle.png", 660, 150,
                 "banner over the tray when the board is full but wrong",
                 "NOT QUITE RIGHT!\nSwap the pieces on the board"},
    UiImageEntry{"images/game/tutorial_focus_circle.png", 200, 200,
                 "solid disc that cuts a round spotlight into the tutorial's dark layer", ""},
    UiImageEntry{"images/game/tutorial_arrow.png", 96, 300,
                 "dashed yellow arrow pointing up (turned and stretched between two spots)", ""},
    UiImageEntry{"images/game/tutorial_hand_normal.png", 110, 140,
                 "pointing hand, fingertip at the top-left corner", ""},
    UiImageEntry{"images/game/tutorial_hand_press.png", 110, 140,
                 "the same hand pressing, with a tap ring under the fingertip", ""},
    UiImageEntry{"images/game/tutorial_drag_and_drop.png", 480, 110,
                 "instruction bubble above the target cell, pointing down",
                 "Drag a piece onto the board!"},
    UiImageEntry{"images/game/tutorial_scroll.png", 480, 110,
                 "instruction bubble above the tray, pointing down", "Swipe to see more pieces!"},
    UiImageEntry{"images/game/tutorial_scroll_arrow.png", 400, 80,
                 "double-headed sideways arrow across the tray", ""},
    UiImageEntry{"images/game/tutorial_tip.png", 110, 80,
                 "yellow TIP badge on the preview's corner", "TIP"},
    UiImageEntry{"images/game/tutorial_thumbnail_desc_01.png", 420, 150,
                 "instruction beside the preview, bottom-aligned with it",
                 "Tap the picture\nto see the whole\npuzzle!"},
    UiImageEntry{"images/game/tutorial_thumbnail_desc_02.png", 560, 110,
                 "instruction under the preview", "Use it as your guide\nto place the pieces."},
    UiImageEntry{"images/game/balloon_boost1.png", 140, 200,
                 "gift balloon carrying a present, first frame", ""},
    UiImageEntry{"images/game/balloon_boost2.png", 140, 200,
                 "gift balloon, second frame: swayed and squashed a little", ""},
    UiImageEntry{"images/game/QTV_popup_bg_boost.png", 540, 600,
                 "gift popup card: gift picture behind the big amount, room for the title and the "
                 "button",
                 ""},
    UiImageEntry{"images/game/QTV_popup_title_boost.png", 460, 110,
                 "ribbon title of the gift popup", "FREE BOOST!"},
    UiImageEntry{"images/game/btn_boost.png", 300, 110,
                 "green button with a video symbol: watch a video to get the gift", "GET"},
    UiImageEntry{"images/game/QTV_popup_bg_rate_us.png", 560, 480,
                 "purple review popup panel (white text sits on it)", ""},
    UiImageEntry{"images/game/QTV_popup_title_rate_us.png", 440, 110,
                 "ribbon title with five stars", "RATE US"},
    UiImageEntry{"images/game/btn_go.png", 240, 96, "orange button that opens the store", "GO!"},

    // images/pause
    UiImageEntry{"images/pause/pause_bg.png", 560, 420,
                 "pause panel with a title band above the switch row", "PAUSE"},
    UiImageEntry{"images/pause/pause_btn_tutorial.png", 140, 140,
                 "round green how-to-play button with a question mark", ""},
    UiImageEntry{"images/pause/pause_btn_retry.png", 236, 100,
                 "orange button with a circular arrow", "RETRY"},
    UiImageEntry{"images/pause/pause_btn_map.png", 236, 100, "blue button with a folded map",
                 "MAP"},

    // images/setting
    UiImageEntry{"images/setting/setting_bg.png", 560, 520,
                 "settings panel: title band, labels under the two switches, a little cloud "
                 "mascot with headphones in the third place",
                 "SETTINGS\nSOUND\nMUSIC"},
    UiImageEntry{"images/setting/setting_btn_vextrel.png", 320, 96,
                 "brand button that opens the page of more games", "MORE GAMES\nby Vextrel"},
    UiImageEntry{"images/setting/scratch_setting_btn_vextrel.png", 340, 110,
                 "pulsing more-games button under the update-coming-soon panel",
                 "MORE GAMES\nby Vextrel"},

    // images/exit
    UiImageEntry{"images/exit/exit_bg.png", 520, 480, "exit question panel",
                 "EXIT\nLeaving already?\nYour trip will wait\nfor you here."},
    UiImageEntry{"images/exit/exit_btn_exit.png", 180, 90, "red button that ends the game", "EXIT"},
    UiImageEntry{"images/exit/exit_btn_stay.png", 180, 90, "green button that stays in the game",
                 "STAY"},

    // images/update
    UiImageEntry{"images/update/scratch_update_bg.png", 560, 620,
                 "update-coming-soon panel: an island under construction with a crane",
                 "COMING SOON\nNew destinations are\non their way!"},
};

}  // namespace

// Returns a view of the table, not a copy: the span carries the length, so callers pick up added
// entries by themselves, and its elements are const. The entries must stay relative paths, because
// generateUiImages appends them to a root folder and std::filesystem drops the left side when the
// right one is absolute. As an example, the entry images/game/game_icon_star.png of 52 by 52 is
// drawn on a 52 by 52 canvas at scale 1 and saved below resourceRoot, then drawn again at
// kDenseScale and saved under the same relative path below the dense root.
std::span<const UiImageEntry> uiImageInventory() { return kInventory; }

// Looks an entry up by its full resource path, comparing letter by letter: the images/ prefix, the
// extension and the case all count. For example, images/pause/pause_bg.png finds the pause panel
// of 560 by 420, while pause/pause_bg.png finds nothing. The result points into the constant
// table, so the caller must not delete it and may keep it as long as the program runs. The search
// walks the table from the front, which is fine for a list this short; a caller that asks for many
// paths in a tight loop pays for a walk each time.
const UiImageEntry* findUiImage(std::string_view path) {
  // The loop variable has to be a reference: its address is returned, and the address of a
  // per-iteration copy would dangle as soon as the function ends.
  for (const UiImageEntry& entry : kInventory) {
    // The first match wins, so if a path were listed twice the later entry could not be reached
    // from here, although generateUiImages would still draw it.
    if (entry.path == path) return &entry;
  }
  // An unknown path is an ordinary outcome here and is not logged, so callers have to test the
  // pointer before they read a size from it. An empty path ends here too, as no entry has one.
  return nullptr;
}

}  // namespace assetgen::ui
