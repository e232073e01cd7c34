// The controls, as every document and the usage give them, against the one
// table of the pad's buttons (game/PadButtons.h) and the one of the desktop's
// keys (game/DesktopPad.h): a button or a key added, moved to another role
// or taken away fails here until each text says so too.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CapturedOutput.h"
#include "DesktopPad.h"
#include "PadButtons.h"
#include "StartUp.h"

namespace {

// The buttons of a role whose number passes keep, as a sentence lists them:
// "0, 10 and 14".
template <typename Keep>
std::string listed(tovo::ButtonRole role, Keep keep)
{
    std::vector<std::string> numbers;
    for (const tovo::PadButton& button : tovo::pad_buttons) {
        if (button.role == role && keep(button.number)) {
            numbers.push_back(std::to_string(button.number));
        }
    }
    std::string list;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        list += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + numbers[i];
    }
    return list;
}

bool every_button(Uint8)
{
    return true;
}

// The page's joystick gives the standard mapping's buttons 12 to 15, the
// D-pad, as its hat (web/sdl), so on the web only the table's buttons
// below 12 are buttons.
bool web_button(Uint8 number)
{
    return number < 12;
}

// Every run of blanks as one space, so that a sentence reads the same however
// its lines are wrapped.
std::string collapsed(const std::string& text)
{
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += blank ? ' ' : c;
    }
    return out;
}

// Every NAME in phrase replaced by value.
void replace_all(std::string& phrase, const std::string& name, const std::string& value)
{
    for (std::size_t at = phrase.find(name); at != std::string::npos;
         at = phrase.find(name, at + value.size())) {
        phrase.replace(at, name.size(), value);
    }
}

// The phrase with {up}, {down} and {quit} replaced by the buttons of each
// role that keep passes, and {up-key}, {down-key} and {quit-key} by the
// name of each role's key.
template <typename Keep>
std::string filled(std::string phrase, Keep keep)
{
    const std::pair<const char*, tovo::ButtonRole> roles[] = {{"up", tovo::ButtonRole::bat_up},
                                                              {"down", tovo::ButtonRole::bat_down},
                                                              {"quit", tovo::ButtonRole::quit}};
    for (const auto& [name, role] : roles) {
        replace_all(phrase, "{" + std::string(name) + "}", listed(role, keep));
        replace_all(phrase, "{" + std::string(name) + "-key}", tovo::key_name_of(role));
    }
    return phrase;
}

std::string file_text(const std::string& path)
{
    std::ifstream in(std::string(TOVO_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string usage_text()
{
    fixtures::CapturedOutput output(stdout);
    tovo::print_usage(stdout);
    return output.text();
}

struct Document {
    const char* path;  // nullptr: the usage that --help prints
    bool (*keep)(Uint8);
    std::vector<const char*> phrases;
};

TEST(ControlsTest, EveryTextNamesTheButtonsAndTheKeysOfTheirTables)
{
    const Document documents[] = {
        {"README.md",
         every_button,
         {"| bat up | {up} | {up-key} |", "| bat down | {down} | {down-key} |",
          "| quit | {quit} | {quit-key}, or close the window |"}},
        {nullptr,
         every_button,
         {"bat up {up-key} D-pad", "bat down {down-key} D-pad",
          "quit {quit-key}, or close the window button {quit}",
          "bat up {up}; bat down {down}; quit {quit}."}},
        {"dist/tovo.6.in",
         every_button,
         {".B {up-key} bat up", ".B {down-key} bat down",
          ".BR {quit-key} \", or closing the window\" quit",
          "Buttons {up} move the bat up, buttons {down} down; button {quit} quits.",
          "button {quit} quits, and buttons {up} move the bat up and {down} down."}},
        {"scripts/device/README.txt.in",
         every_button,
         {"Your bat up press up on the pad (pad buttons {up})",
          "Your bat down press down on the pad (pad buttons {down})", "Quit pad button {quit}"}},
        {"docs/device.md", every_button, {"Pad button {quit} quits."}},
        {"docs/web.md",
         web_button,
         {"| bat up | {up-key} |", "| bat down | {down-key} |",
          "| quit | {quit-key} | Back (Select), button {quit} |",
          "keep the handheld's numbers ({up} move the bat up, {down} down)"}},
    };
    for (const Document& document : documents) {
        const std::string text =
            collapsed(document.path == nullptr ? usage_text() : file_text(document.path));
        const char* const name = document.path == nullptr ? "tovo --help" : document.path;
        ASSERT_FALSE(text.empty()) << name << " is missing or empty";
        for (const char* phrase : document.phrases) {
            const std::string expected = filled(phrase, document.keep);
            EXPECT_NE(text.find(expected), std::string::npos)
                << name << " lacks \"" << expected << '"';
        }
    }
}

}  // namespace
