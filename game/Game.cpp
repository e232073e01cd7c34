#include "Game.h"

#include <climits>
#include <cstdio>

#include "DesktopPad.h"
#include "KzBmp.h"      // Required for: load_display_bmp
#include "KzNumeric.h"  // Required for: wrap_to_unsigned
#include "Rules.h"

namespace {

const char* const caption = "Tovo";
const Uint8 highest_pad_button = 15;

// --- Start-up failures --------------------------------------------------------

// Reports what failed with SDL's reason, then releases whatever start-up has
// made so far.
bool fail(Game& game, const char* what)
{
    std::fprintf(stderr, "tovo: %s: %s\n", what, SDL_GetError());
    shut_down(game);
    return false;
}

// Reports a picture outside the game's limits, then releases what start-up
// has made so far.
bool fail_limit(Game& game, const char* file, const char* rule, Uint32 limit)
{
    std::fprintf(stderr, "tovo: %s: %s %u pixels high\n", file, rule, static_cast<unsigned>(limit));
    shut_down(game);
    return false;
}

// Whether a sprite leaves at least `gap` pixel rows of the screen free, so
// that the wall and bat limits computed in unsigned arithmetic do not wrap.
bool fits_between_walls(const Game& game, const KzSprite& sprite, Uint32 gap)
{
    return kz::wrap_to_unsigned(sprite.get_height()) + gap <= game.screen_height;
}

// --- Command line -----------------------------------------------------------------

// atoi's reading of a decimal number (leading blanks, an optional sign, the
// digits that follow; 0 when there are none), saturating at the limits of int
// instead of overflowing.
Sint32 leading_number(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (value <= INT_MAX) {
            value = value * 10 + (*text - '0');
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<Sint32>(value);
}

// --- Pictures -----------------------------------------------------------------------

// A sprite of one frame with black as its transparent colour.
std::unique_ptr<KzSprite> load_sprite(const char* path)
{
    auto sprite = std::make_unique<KzSprite>(path, 1);
    sprite->set_transparent_colour(0, 0, 0);
    return sprite;
}

// --- Input --------------------------------------------------------------------------

// What a pad button does; every other button does nothing.
enum class ButtonRole { bat_up, bat_down, quit, none };

ButtonRole role_of(Uint8 button)
{
    switch (button) {
    case 0:
    case 10:
    case 14:
        return ButtonRole::bat_up;
    case 4:
    case 11:
    case 15:
        return ButtonRole::bat_down;
    case 8:
        return ButtonRole::quit;
    default:
        return ButtonRole::none;
    }
}

// The latest press decides the bat's way.
void press_button(Game& game, ButtonRole role)
{
    switch (role) {
    case ButtonRole::bat_up:
        game.player_direction = -1;
        break;
    case ButtonRole::bat_down:
        game.player_direction = +1;
        break;
    case ButtonRole::quit:
        game.quit = true;
        break;
    case ButtonRole::none:
        break;
    }
}

// A release stops the bat only while it goes that button's way.
void release_button(Game& game, ButtonRole role)
{
    const bool stops = (role == ButtonRole::bat_up && game.player_direction < 0) ||
                       (role == ButtonRole::bat_down && game.player_direction > 0);
    if (stops) {
        game.player_direction = 0;
    }
}

}  // namespace

// --- Start-up ---------------------------------------------------------------------------

Sint32 difficulty_from_command_line(int argc, char** argv)
{
    if (argc < 2) {
        return 5;
    }
    Sint32 difficulty = leading_number(argv[1]);
    if (difficulty < 0) {
        difficulty = 1;
    }
    if (difficulty > 8) {
        difficulty = 8;
    }
    return difficulty;
}

bool start_up(Game& game, int argc, char** argv)
{
    game = Game();
    game.difficulty = difficulty_from_command_line(argc, argv);

    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
        return fail(game, "SDL_Init");
    }
    // The game plays no sound: a machine without a sound device plays all the same.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_JoystickOpen(0);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_WM_SetCaption(caption, caption);

    game.screen = SDL_SetVideoMode(static_cast<int>(game.screen_width),
                                   static_cast<int>(game.screen_height), 0, 0);
    if (game.screen == nullptr) {
        return fail(game, "SDL_SetVideoMode 320x240");
    }

    game.board = kz::load_display_bmp("board.bmp");
    if (game.board == nullptr) {
        return fail(game, "board.bmp");
    }

    game.font = std::make_unique<KzFont>("vera.bmp", "vera.dat");
    if (!game.font->is_loaded()) {
        return fail(game, "vera.bmp");
    }

    game.ball = load_sprite("ball.bmp");
    if (!game.ball->is_loaded()) {
        return fail(game, "ball.bmp");
    }
    if (!fits_between_walls(game, *game.ball, 2)) {
        return fail_limit(game, "ball.bmp", "the ball must be at most", game.screen_height - 2);
    }
    game.ball->set_velocities(game.serve_x_speed, game.serve_y_speed);
    game.ball->set_auto_move(20);
    game.ball->set_world_position(5, 5);

    game.player_bat = load_sprite("bat.bmp");
    if (!game.player_bat->is_loaded()) {
        return fail(game, "bat.bmp");
    }
    if (!fits_between_walls(game, *game.player_bat, 1)) {
        return fail_limit(game, "bat.bmp", "the bat must be at most", game.screen_height - 1);
    }
    game.player_bat->set_world_position(static_cast<int>(game.screen_width - 40),
                                        game.player_bat_y);

    game.computer_bat = load_sprite("bat.bmp");
    if (!game.computer_bat->is_loaded()) {
        return fail(game, "bat.bmp");
    }
    game.computer_bat->set_world_position(40, game.computer_bat_y);

    game.bat_half_height = game.computer_bat->get_height() / 2;
    game.quit = false;
    return true;
}

// --- The frame ----------------------------------------------------------------------------

void take_input(Game& game)
{
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) {
        return;
    }
    translate_desktop_event(event);
    apply_pad_event(game, event);
}

void apply_pad_event(Game& game, const SDL_Event& event)
{
    if (event.type != SDL_JOYBUTTONDOWN && event.type != SDL_JOYBUTTONUP) {
        return;
    }
    const Uint8 button = event.jbutton.button;
    if (button > highest_pad_button) {
        return;
    }
    if (event.type == SDL_JOYBUTTONDOWN) {
        press_button(game, role_of(button));
    } else {
        release_button(game, role_of(button));
    }
}

void move_player_bat(Game& game)
{
    KzSprite& bat = *game.player_bat;
    game.player_bat_y = bat.get_y() + game.player_direction;
    if (game.player_bat_y <= 0) {
        game.player_bat_y = 1;
    }
    const Uint32 lowest = lowest_top(game, bat);
    if (kz::wrap_to_unsigned(game.player_bat_y) > lowest) {
        game.player_bat_y = static_cast<Sint32>(lowest);
    }
    bat.set_world_position(bat.get_x(), game.player_bat_y);
}

Uint32 lowest_top(const Game& game, const KzSprite& sprite)
{
    return game.screen_height - kz::wrap_to_unsigned(sprite.get_height()) - 1;
}

void draw_board(Game& game)
{
    SDL_UpperBlit(game.board, nullptr, game.screen, nullptr);
}

void update_sprites(Game& game)
{
    game.ball->update_everything();
    game.player_bat->update_everything();
    game.computer_bat->update_everything();
}

void show_frame(Game& game)
{
    SDL_Flip(game.screen);
    SDL_Delay(5);
}

void run_frame(Game& game)
{
    take_input(game);
    move_player_bat(game);
    follow_ball_with_computer_bat(game);
    draw_board(game);
    bounce_off_top_wall(game);
    bounce_off_bottom_wall(game);
    score_goal_on_left(game);
    score_goal_on_right(game);
    turn_ball_at_bats(game);
    print_scores(game);
    update_sprites(game);
    show_frame(game);
}

void play(Game& game)
{
    while (!game.quit) {
        run_frame(game);
    }
}

// --- Shutdown -------------------------------------------------------------------------------

void shut_down(Game& game)
{
    SDL_FreeSurface(game.board);
    game.board = nullptr;
    // The font and the sprites own surfaces: they go while SDL is still up.
    game.font.reset();
    game.ball.reset();
    game.player_bat.reset();
    game.computer_bat.reset();
    SDL_Quit();
    game.screen = nullptr;
}

int run_game(int argc, char** argv)
{
    Game game;
    if (!start_up(game, argc, argv)) {
        return 1;
    }
    play(game);
    shut_down(game);
    return 0;
}
