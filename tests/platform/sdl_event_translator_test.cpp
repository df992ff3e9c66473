/*
 * Checks translateEvent, which turns one SDL event into zero or more Windows-style messages for a
 * window described by SdlWindowState. Each test builds events with the key and windowEvent
 * helpers, passes them through run, and checks the ids and parameters of the messages that come
 * out. Window events also change the state object, so a later event can give different messages
 * than the same event would give earlier.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/sdl_event_translator.h"

using namespace platform;

namespace {

class Translate : public ::testing::Test {
protected:
    // The window is twice the client picture in each direction, 1280x960 against 640x480, so mouse
    // positions are halved on the way into the picture.
    Translate() {
        window.handle = 7;
        window.windowW = 1280;
        window.windowH = 960;
        window.clientW = 640;
        window.clientH = 480;
    }

    // Every message must carry the handle set in the constructor. A message that is not stamped
    // with it fails here, whichever test sent the event.
    std::vector<Message> run(const SDL_Event& e) {
        std::vector<Message> out;
        translateEvent(e, window, out);
        for (const auto& m : out) EXPECT_EQ(m.window, 7u);
        return out;
    }

    // Builds a key event with any modifiers and repeat count. A repeat count above zero stands for
    // a key that is held down.
    static SDL_Event key(Uint32 type, SDL_Scancode sc, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }

    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    SdlWindowState window;
};

// Cursor keys give only a key message. Return, Backspace and Escape also give a character, 13, 8
// and 27, right after the key message.
TEST_F(Translate, KeysBecomeVirtualKeysAndTypingKeysAlsoCharacters) {
    auto m = run(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_KEYDOWN);
    EXPECT_EQ(m[0].wParam, VK_RIGHT);

    m = run(key(SDL_KEYUP, SDL_SCANCODE_LEFT));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_KEYUP);
    EXPECT_EQ(m[0].wParam, VK_LEFT);

    const struct {
        SDL_Scancode sc;
        WParam vk;
        WParam ch;
    } typing[] = {{SDL_SCANCODE_RETURN, VK_RETURN, 13}, {SDL_SCANCODE_BACKSPACE, VK_BACK, 8},
                  {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 27}};
    for (const auto& t : typing) {
        m = run(key(SDL_KEYDOWN, t.sc));
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].id, WM_KEYDOWN);
        EXPECT_EQ(m[0].wParam, t.vk);
        EXPECT_EQ(m[1].id, WM_CHAR);
        EXPECT_EQ(m[1].wParam, t.ch);
    }
    // A letter key gives only the key message, with the upper-case letter as its virtual key. Its
    // character comes from a separate text-input event.
    m = run(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    ASSERT_EQ(m.size(), 1u) << "letters arrive as text input";
    EXPECT_EQ(m[0].wParam, static_cast<WParam>('A'));
}

// With left Alt held, Return gives a system key message followed by system character 13. A
// repeated press keeps the key message but drops the character.
TEST_F(Translate, AltEnterIsASystemCharacterOnce) {
    auto m = run(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].id, WM_SYSKEYDOWN);
    EXPECT_EQ(m[1].id, WM_SYSCHAR);
    EXPECT_EQ(m[1].wParam, 13u);
    m = run(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1));
    ASSERT_EQ(m.size(), 1u) << "holding the keys does not switch again and again";
    EXPECT_EQ(m[0].id, WM_SYSKEYDOWN);
}

// F11 gives only the same system character 13 that Alt+Return gives, with no key message. Repeats
// and the key release give nothing.
TEST_F(Translate, F11AsksForTheSameSwitchOncePerPress) {
    auto m = run(key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_SYSCHAR);
    EXPECT_EQ(m[0].wParam, 13u);
    EXPECT_TRUE(run(key(SDL_KEYDOWN, SDL_SCANCODE_F11, KMOD_NONE, 1)).empty()) << "held down";
    EXPECT_TRUE(run(key(SDL_KEYUP, SDL_SCANCODE_F11)).empty());
}

// Six UTF-8 bytes decode to three characters, and each becomes one WM_CHAR in Windows-1252: 'a'
// stays 0x61, a-umlaut becomes 0xE4 and the euro sign becomes 0x80.
TEST_F(Translate, TextBecomesWindows1252Characters) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "a\xC3\xA4\xE2\x82\xAC");  // a, a-umlaut, euro sign
    const auto m = run(e);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].wParam, static_cast<WParam>('a'));
    EXPECT_EQ(m[1].wParam, 0xE4u);
    EXPECT_EQ(m[2].wParam, 0x80u);
    for (const auto& msg : m) EXPECT_EQ(msg.id, WM_CHAR);
}

// At scale two, (641, 479) becomes (320, 239), since integer division drops the half pixel.
TEST_F(Translate, MousePositionsAreMappedIntoThePicture) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 641;
    e.motion.y = 479;
    auto m = run(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_MOUSEMOVE);
    EXPECT_EQ(pointX(m[0].lParam), 320);
    EXPECT_EQ(pointY(m[0].lParam), 239);

    // Full screen on a 1280x1024 desktop: bars of 32 pixels above and below.
    window.windowH = 1024;
    // The 640x480 picture is scaled by two to 1280x960 and centred in 1024 rows, which leaves 32
    // rows above and below. So y=10 gives (10-32)/2, which is below zero and clamps to 0, and
    // x=1279 gives 639.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 1279;
    e.button.y = 10;
    m = run(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_LBUTTONDOWN);
    EXPECT_EQ(pointX(m[0].lParam), 639);
    EXPECT_EQ(pointY(m[0].lParam), 0) << "a point in the bar clamps to the picture's edge";

    // y=1000 gives (1000-32)/2=484, which clamps to the last row, 479.
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.y = 1000;
    m = run(e);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_RBUTTONDOWN);
    EXPECT_EQ(pointY(m[0].lParam), 479);
}

// Minimising sends WM_ACTIVATE with high word 1 and sets window.minimised. Focus changes keep that
// high word for as long as the flag is set.
TEST_F(Translate, MinimiseAndRestoreDriveActivationAndTheRestoreCommand) {
    auto m = run(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_ACTIVATE);
    EXPECT_EQ(highWord(m[0].wParam), 1u);
    EXPECT_TRUE(window.minimised);

    m = run(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(highWord(m[0].wParam), 1u) << "still minimised";

    // Restoring from minimised sends SC_RESTORE first and then an activation with high word 0. The
    // restore must clear the flag, because the second RESTORED event gives no messages at all.
    m = run(windowEvent(SDL_WINDOWEVENT_RESTORED));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].id, WM_SYSCOMMAND);
    EXPECT_EQ(m[0].wParam, SC_RESTORE);
    EXPECT_EQ(m[1].id, WM_ACTIVATE);
    EXPECT_EQ(highWord(m[1].wParam), 0u);

    EXPECT_TRUE(run(windowEvent(SDL_WINDOWEVENT_RESTORED)).empty()) << "un-maximising is no restore command";
}

// Maximising becomes SC_MAXIMIZE only for a window without popupStyle.
TEST_F(Translate, MaximiseAndCloseBecomeCommands) {
    auto m = run(windowEvent(SDL_WINDOWEVENT_MAXIMIZED));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_SYSCOMMAND);
    EXPECT_EQ(m[0].wParam, SC_MAXIMIZE);
    window.popupStyle = true;
    EXPECT_TRUE(run(windowEvent(SDL_WINDOWEVENT_MAXIMIZED)).empty());

    // Closing the window and quitting SDL both become WM_CLOSE. The mouse leaving the window
    // becomes WM_NCMOUSEMOVE.
    m = run(windowEvent(SDL_WINDOWEVENT_CLOSE));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    m = run(quit);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_CLOSE);

    m = run(windowEvent(SDL_WINDOWEVENT_LEAVE));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].id, WM_NCMOUSEMOVE);
}

}  // namespace
