// KzSprite: a movable picture for small SDL 1.2 games.
//
// One Windows BMP image, loaded once and cut into frames of equal size, with a
// floating-point position in the world, timed motion, acceleration and frame
// animation (with a small stack of saved animation settings), drawn onto any
// surface with a colour key.
//
// NOTES
//   - A video mode must be set before a sprite is constructed: its pictures are
//     converted to the display's pixel format.
//   - Invariants after every operation: current_frame < frame_count;
//     current_surface == frames[current_frame]; first_frame <= last_frame <=
//     frame_count - 1; -1 <= stack_top <= 3.
//   - A picture that cannot be loaded or converted leaves the sprite without a
//     sheet (is_loaded() is false) and with one empty frame slot; every
//     operation still works, and nothing is drawn or read through a missing
//     surface.
//   - Nothing reports an error: out-of-range values are clamped, operations
//     that do not apply are ignored.
//   - Sprites are held by pointer and never copied.
#ifndef KZ_SPRITE_H
#define KZ_SPRITE_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32, Sint32

#include "KzExport.h"  // Required for: KZ_API

namespace kz {
struct BitMask;  // a frame's collision mask, internal to the library
}

// One saved animation setting of a sprite.
struct AnimationState {
    Uint32 frame;                  // current_frame at the time of the push
    Uint32 first_frame;
    Uint32 last_frame;
    bool loop_forever;
    Uint32 loops_left;
    Uint32 auto_animate_interval;  // ms, 0 = no automatic steps
};

class KZ_API KzSprite {
public:
    // --- Construction -----------------------------------------------------
    // Loads the BMP at path and cuts it into `frames` frames side by side,
    // counted as columns are below.
    KzSprite(const char* path, unsigned int frames);
    // Loads the BMP at path and cuts it into columns x rows frames, numbered
    // left to right, then top to bottom. A count of 0 is taken as 1; more
    // columns than the sheet is wide in pixels, or more rows than it is high,
    // are taken as that width or height. So every frame is at least one pixel
    // and there are never more frames than the sheet has pixels. A sprite
    // without a sheet has one frame.
    KzSprite(const char* path, unsigned int columns, unsigned int rows);
    // Releases the sheet, every frame surface and the frame array.
    virtual ~KzSprite();

    KzSprite(const KzSprite&) = delete;
    KzSprite& operator=(const KzSprite&) = delete;

    // True when the picture was loaded and converted.
    bool is_loaded() const;

    // --- Position, size and frame ------------------------------------------
    // Sets x and y to the two integers.
    void set_world_position(int world_x, int world_y);
    // x and y truncated toward zero (-2.7 gives -2).
    int get_x() const;
    int get_y() const;
    int get_width() const;
    int get_height() const;
    Uint32 get_currentFrame() const;
    // Selects the frame shown; an index past the last frame selects the last.
    void set_currentFrame(unsigned int frame);

    // --- Visibility -----------------------------------------------------------
    void make_visible();
    void make_invisible();
    void hide();
    void set_visibility(bool value);
    // Flips visibility and returns the new value.
    bool toggle_visibility();
    bool is_visible() const;

    // --- Screen position, drawing and colour key ------------------------------
    // screen position = world position - (dx, dy).
    void map_world_to_screen(int dx, int dy);
    // screen position = world position.
    void map_world_to_screen();
    // Blits the current frame at the screen position when visible. A negative
    // screen coordinate draws at 0 (held at the edge, not clipped).
    void draw_onto(SDL_Surface* target);
    // draw_onto(the video surface).
    void draw();
    // Keys the sheet and every frame with this colour in the display format;
    // each component is cut to its low 8 bits. Until the first call the key
    // value is that of black, (0, 0, 0), but no surface carries a key.
    void set_transparent_colour(int red, int green, int blue);
    // Maps to the screen with the view origin (dx, dy) and tells whether the
    // sprite is visible with its top-left corner inside the display.
    bool is_on_screen(unsigned int dx, unsigned int dy);
    bool is_on_screen();

    // --- Timed motion and acceleration ----------------------------------------
    void set_velocities(float new_x_velocity, float new_y_velocity);
    float get_x_velocity() const;
    float get_y_velocity() const;
    void set_accelerations(float new_x_acceleration, float new_y_acceleration);
    float get_x_acceleration() const;
    float get_y_acceleration() const;
    // One motion step: position += velocity, movement_callback(), then the
    // screen position becomes the world position.
    void move();
    // One acceleration step: velocity += acceleration, acceleration_callback().
    void accelerate();
    // Timer intervals in ms; 0 switches the timer off. The stamps are untouched.
    void set_auto_move(unsigned int interval);
    void set_auto_accelerate(unsigned int interval);
    // Timer checks: each performs its step when more than its interval has
    // passed since its last step (tick differences taken modulo 2^32).
    void auto_move();
    void auto_accelerate();

    // --- Animation --------------------------------------------------------------
    // One animation step through the subset (see the .cpp for the pass rules).
    void animate();
    void auto_animate();
    // Sets the mode: loops 0 loops without end, otherwise counts passes;
    // then pushes it on the animation stack.
    void set_auto_animate(unsigned int interval, unsigned int loops);
    void set_auto_animate(unsigned int interval);
    // Sets the subset, clamped to the frames there are, and shows its first
    // frame. Does not push.
    void set_animation_subset(unsigned int first, unsigned int last);
    // Plays first..last `loops` times (at least once), then hides the sprite
    // and stops its motion. Ignored while such a sequence runs.
    void set_auto_destruct(unsigned int first, unsigned int last,
                           unsigned int interval, unsigned int loops);
    void set_auto_destruct(unsigned int first, unsigned int last,
                           unsigned int interval);
    // The stack of 4 saved settings. A push onto a full stack overwrites the
    // top entry; a looping mode always becomes the only entry. Pushes and pops
    // are ignored during an auto-destruct sequence.
    void push_animation_stack();
    void pop_animation_stack();
    void clear_animation_stack();

    // --- Per frame ------------------------------------------------------------------
    // The timer checks (move, animate, accelerate), the mapping to the screen
    // with the view origin (dx, dy), then draw().
    void update_everything(int dx, int dy);
    void update_everything();

    // --- Collision -----------------------------------------------------------------
    // Each tests this sprite against `other`, changes neither, and answers false
    // when either is invisible. Edges are unsigned 32-bit: this sprite's x and y
    // are truncated with a negative value held at 0, while the other's get_x()
    // and get_y() wrap, so at -1 or below the other sprite is out of reach.
    // The boxes meet; boxes that only touch count.
    bool bb_collision(KzSprite* other);
    // The boxes, each shrunk on every side by its own margins (a tenth of its size), meet.
    bool bb_80_collision(KzSprite* other);
    // Some spot is opaque in both current frames, read through get_pixel_32 (4-byte frames only).
    bool pp_slow_collision(KzSprite* other);
    // The same for any pixel size, on both frames locked once; false when a lock fails.
    bool pp_collision(KzSprite* other);
    // pp_collision's answer, with its boxes, positions and visibility rules, read
    // from the frames' collision masks: no lock, no allocation, a machine word
    // of each mask at a time. Each frame has a mask of one bit per pixel, set
    // where the pixel is not the transparent colour, built when the frames are
    // cut and again by set_transparent_colour; it costs an eighth of a byte per
    // pixel, plus a word per row. Frames of different pixel sizes never meet.
    bool mask_collision(KzSprite* other);
    // Pixel (column, row), unchecked, of a 4-byte current frame; otherwise the transparent colour.
    Uint32 get_pixel_32(unsigned int column, unsigned int row);

    // --- Hooks for derived classes, called after each step's own changes ------
    virtual void movement_callback();
    virtual void animation_callback();
    virtual void acceleration_callback();

    // World position and velocity, read and written directly by games.
    float x;
    float y;
    float x_velocity;
    float y_velocity;

protected:
    void initialize_sprite();
    void load_sheet(const char* path);
    // The timer rule shared by the three timers: true, with the stamp moved
    // to now, when more than `interval` ms have passed since `stamp`.
    static bool timer_due(Uint32 interval, Uint32& stamp);
    // Cuts the sheet into columns x rows frames, releasing the frames it had.
    // The sprite keeps its frame count: cells past it are not cut, and slots
    // past the cells stay empty.
    void create_frames(unsigned int columns, unsigned int rows);
    void create_frames();
    // Builds every frame's collision mask again from its pixels and the
    // transparent colour; a subclass that changes the frames' pixels itself
    // calls it afterwards.
    void build_masks();

    static const int stack_size = 4;

    bool visible;
    Sint32 height;
    Sint32 width;
    Uint32 first_frame;
    Uint32 last_frame;
    bool loop_forever;
    Uint32 loops_left;
    Uint32 last_move_ticks;
    Uint32 last_animate_ticks;
    Uint32 last_accelerate_ticks;
    Uint32 auto_move_interval;
    Uint32 auto_animate_interval;
    Uint32 auto_accelerate_interval;
    Sint32 stack_top;
    AnimationState animation_stack[stack_size];
    Uint32 current_frame;
    bool auto_destruct;
    Uint32 frame_count;
    SDL_Surface* sheet;            // owned
    SDL_Surface* current_surface;  // frames[current_frame], not owned
    SDL_Surface** frames;          // owned, frame_count entries, each owned
    Uint32 transparent_colour;
    float x_acceleration;
    float y_acceleration;
    float screen_x;
    float screen_y;
    Sint32 margin_y;
    Sint32 margin_x;

private:
    // Releases every frame surface, the frame array and the masks.
    void free_frames();
    // The mask of the frame shown (current_surface), or null when it has none.
    const kz::BitMask* shown_mask() const;

    kz::BitMask* masks;  // owned, frame_count entries: masks[i] is that of frames[i]
    // A new frame in the display format holding the sheet's cell (column, row).
    SDL_Surface* cut_frame(SDL_Surface* display, Uint32 column, Uint32 row) const;
};

#endif
