// The controller pad: joystick 0 read through the device's game controller
// mapping.
#include "ControllerPad.h"

#include <vector>

#include "PadButtons.h"  // Required for: first_button_of

namespace tovo {

namespace {

// A small decimal number at text[at...]; false when there is none or it does
// not fit a Uint8.
bool read_index(const std::string& text, std::size_t& at, Uint8& index)
{
    const std::size_t first = at;
    unsigned value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - first < 4) {
        value = value * 10 + static_cast<unsigned>(text[at] - '0');
        ++at;
    }
    if (at == first || value > 255) {
        return false;
    }
    index = static_cast<Uint8>(value);
    return true;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The platform a mapping line names ("platform:Linux,"), empty when none.
std::string platform_of(const std::string& line)
{
    for (const std::string& field : split(line, ',')) {
        const std::string entry = trimmed(field);
        if (entry.compare(0, 9, "platform:") == 0) {
            return entry.substr(9);
        }
    }
    return "";
}

// The desktop pad's steering, for a joystick that the text has no mapping for.
ControllerMapping desktop_steering()
{
    ControllerMapping mapping;
    mapping.dpad_up = parse_controller_input("h0.1");
    mapping.dpad_down = parse_controller_input("h0.4");
    mapping.stick_y = parse_controller_input("a1");
    return mapping;
}

// An axis value as the mapping reads it: ~ turns it over.
int axis_value(const ControllerInput& input, Sint16 value)
{
    return input.inverted ? -1 - static_cast<int>(value) : static_cast<int>(value);
}

// Whether event moves input, and if so whether input is now held: a button
// pressed, the hat pointing its way (diagonals included), the half axis
// pushed beyond the stick's dead zone.
bool held_after(const ControllerInput& input, const SDL_Event& event, bool& held)
{
    switch (input.kind) {
    case ControllerInput::Kind::button:
        if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) &&
            event.jbutton.button == input.index) {
            held = event.type == SDL_JOYBUTTONDOWN;
            return true;
        }
        return false;
    case ControllerInput::Kind::hat:
        if (event.type == SDL_JOYHATMOTION && event.jhat.hat == input.index) {
            held = (event.jhat.value & input.hat_mask) != 0;
            return true;
        }
        return false;
    case ControllerInput::Kind::axis:
        if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis == input.index && input.half != 0) {
            held = axis_value(input, event.jaxis.value) * input.half > stick_dead_zone;
            return true;
        }
        return false;
    case ControllerInput::Kind::none:
        return false;
    }
    return false;
}

bool is_joystick_event(const SDL_Event& event)
{
    return event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP ||
           event.type == SDL_JOYHATMOTION || event.type == SDL_JOYAXISMOTION ||
           event.type == SDL_JOYBALLMOTION;
}

// A D-pad direction as a button of the pad: its press when input goes down,
// its release when it comes up, so that the latest press decides as on the
// device; a hat turned straight from one way to the other releases the one
// (dpup is read first) and presses the other.
void press_or_release(const ControllerInput& input, ButtonRole role, const SDL_Event& event,
                      bool& held, PadEvents& events)
{
    const bool was_held = held;
    if (held_after(input, event, held) && held != was_held) {
        events.add(
            pad_button_event(held ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP, first_button_of(role)));
    }
}

void append(PadEvents& events, const PadEvents& more)
{
    for (const SDL_Event& event : more) {
        events.add(event);
    }
}

}  // namespace

ControllerInput parse_controller_input(const std::string& binding)
{
    ControllerInput input;
    std::string text = trimmed(binding);
    if (!text.empty() && text.back() == '~') {
        input.inverted = true;
        text.pop_back();
    }
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        input.half = text[0] == '+' ? 1 : -1;
        at = 1;
    }
    if (at >= text.size()) {
        return ControllerInput();
    }
    const char kind = text[at++];
    bool valid = read_index(text, at, input.index);
    if (kind == 'b' && input.half == 0 && !input.inverted) {
        input.kind = ControllerInput::Kind::button;
    } else if (kind == 'h' && input.half == 0 && !input.inverted && at < text.size() &&
               text[at] == '.') {
        ++at;
        valid = valid && read_index(text, at, input.hat_mask) && input.hat_mask != 0;
        input.kind = ControllerInput::Kind::hat;
    } else if (kind == 'a') {
        input.kind = ControllerInput::Kind::axis;
    } else {
        valid = false;
    }
    if (!valid || at != text.size()) {
        return ControllerInput();
    }
    return input;
}

ControllerMapping parse_controller_mapping(const std::string& line)
{
    ControllerMapping mapping;
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') {
        return mapping;
    }
    const std::vector<std::string> fields = split(text, ',');
    if (fields.size() < 3) {
        return mapping;
    }
    mapping.found = true;
    mapping.name = fields[1];
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::size_t colon = fields[i].find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = trimmed(fields[i].substr(0, colon));
        const ControllerInput input = parse_controller_input(fields[i].substr(colon + 1));
        if (key == "dpup") {
            mapping.dpad_up = input;
        } else if (key == "dpdown") {
            mapping.dpad_down = input;
        } else if (key == "lefty" && input.kind == ControllerInput::Kind::axis && input.half == 0) {
            mapping.stick_y = input;
        } else if (key == "back") {
            mapping.select = input;
        } else if (key == "start") {
            mapping.start = input;
        }
    }
    return mapping;
}

ControllerMapping find_controller_mapping(const char* text, const char* joystick_name)
{
    std::vector<ControllerMapping> mappings;
    if (text != nullptr) {
        for (const std::string& line : split(text, '\n')) {
            ControllerMapping mapping = parse_controller_mapping(line);
            const std::string platform = platform_of(line);
            if (mapping.found && (platform.empty() || platform == "Linux")) {
                mappings.push_back(mapping);
            }
        }
    }
    if (joystick_name != nullptr) {
        for (const ControllerMapping& mapping : mappings) {
            if (mapping.name == joystick_name) {
                return mapping;
            }
        }
    }
    if (mappings.size() == 1) {
        return mappings[0];
    }
    return desktop_steering();
}

// Only joystick 0 is opened, so every joystick event comes from it (which
// is not compared: sdl12-compat passes SDL 2's instance number there).
PadEvents ControllerPad::translate(const SDL_Event& event)
{
    PadEvents events;
    if (!is_joystick_event(event)) {
        SDL_Event translated = event;
        translate_desktop_event(translated);
        events.add(translated);
        return events;
    }
    press_or_release(mapping.dpad_up, ButtonRole::bat_up, event, dpad_up_held, events);
    press_or_release(mapping.dpad_down, ButtonRole::bat_down, event, dpad_down_held, events);
    if (mapping.stick_y.kind == ControllerInput::Kind::axis && event.type == SDL_JOYAXISMOTION &&
        event.jaxis.axis == mapping.stick_y.index) {
        const int value = axis_value(mapping.stick_y, event.jaxis.value);
        const Sint16 clamped = static_cast<Sint16>(value > 32767 ? 32767 : value);
        append(events, turn_direction(stick_direction, direction_of_stick(clamped)));
    }
    const bool both_held_before = select_held && start_held;
    held_after(mapping.select, event, select_held);
    held_after(mapping.start, event, start_held);
    if (select_held && start_held && !both_held_before) {
        events.add(pad_button_event(SDL_JOYBUTTONDOWN, first_button_of(ButtonRole::quit)));
    }
    return events;
}

}  // namespace tovo
