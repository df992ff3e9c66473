// A Windows helper for the tests under Wine: waits for a message box with the
// given caption, writes its text to a file and presses its OK button, as a
// person reading the box would. Exit code 0 when a box was read, 1 when none
// came within the time.
//
//   box_reader CAPTION OUTPUT_FILE [SECONDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The text of a box: its static control with the most text (the icon's has none).
BOOL CALLBACK collectText(HWND child, LPARAM found) {
    char className[32] = {};
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    char text[4096] = {};
    GetWindowTextA(child, text, sizeof text);
    auto* best = reinterpret_cast<std::string*>(found);
    if (std::string(text).size() > best->size()) *best = text;
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: box_reader CAPTION OUTPUT_FILE [SECONDS]\n");
        return 2;
    }
    const int seconds = argc > 3 ? std::atoi(argv[3]) : 30;
    for (int waited = 0; waited < seconds * 10; ++waited) {
        // "#32770" is the class of dialog boxes, message boxes among them.
        HWND box = FindWindowA("#32770", argv[1]);
        if (box != nullptr) {
            std::string text;
            EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&text));
            std::FILE* out = std::fopen(argv[2], "wb");
            if (out == nullptr) return 2;
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        Sleep(100);
    }
    return 1;
}
