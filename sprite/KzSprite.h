// KzSprite: the sprite engine's class, its saved animation settings and its manual.
/// @file KzSprite.h
/// @brief KzSprite: a movable picture for small SDL 1.2 games.
///
/// Link with `Kz::sprite` (CMake) or `kzsprite` (pkg-config); include it as
/// `<KzSprite.h>`. It needs SDL 1.2 and nothing else.
#ifndef KZ_SPRITE_H
#define KZ_SPRITE_H

#include <SDL/SDL.h>  // Required for: SDL_Surface, Uint32, Sint32

#include "KzExport.h"  // Required for: KZ_API

namespace kz {
struct BitMask;  // a frame's collision mask, internal to the library
}

/// @brief One saved animation setting of a sprite: an entry of its stack.
///
/// A push (KzSprite::push_animation_stack) takes a snapshot of the running
/// mode; a pop restores one. The progress of a sequence (the frame it has
/// reached, the passes it has used) is never written back into its entry, so
/// a sequence that comes back from the stack starts over from its snapshot.
struct AnimationState {
    Uint32 frame;                  ///< The frame shown at the time of the push.
    Uint32 first_frame;            ///< First frame of the subset.
    Uint32 last_frame;             ///< Last frame of the subset.
    bool loop_forever;             ///< The subset repeats without end.
    Uint32 loops_left;             ///< Passes still to play when not looping.
    Uint32 auto_animate_interval;  ///< Milliseconds between automatic steps; 0 = none.
};

/// @brief A movable picture: one BMP cut into frames, with a position in the
/// world, timed motion, acceleration, frame animation and collision tests.
///
/// A sprite is one Windows BMP image, loaded once and cut into frames of equal
/// size, with a floating-point position in the world (its top-left corner;
/// x grows to the right, y downward), a position on the screen, a visibility
/// flag and a transparent colour. Three timers, each with an interval in
/// milliseconds (0 = off), step its motion, its acceleration and its
/// animation; update_everything() runs the due steps once per frame of the
/// game and draws the sprite. A derived class reacts to each step through the
/// three virtual hooks.
///
/// **Before you start.** A video mode must be set (`SDL_SetVideoMode`) before
/// a sprite is constructed: its pictures are converted to the display's
/// pixel format. Constructed without one (even with SDL's video subsystem not
/// running), the sprite has no sheet. Sprites are held by value or by pointer
/// and are never copied.
/// Everything runs on the thread that set the video mode.
///
/// **A new sprite** is visible, stands at (0, 0) in the world and on the
/// screen, has velocities and accelerations of 0, shows frame 0, has all its
/// frames as its animation subset, runs no timer (all three intervals 0, all
/// three time stamps the tick count of its construction), holds one entry on
/// its animation stack (frame 0, all frames, counted with 0 passes left,
/// interval 0) and has no colour key, so every pixel of its frames is drawn
/// until set_transparent_colour() is called.
///
/// **Errors.** Nothing reports an error or throws: out-of-range values are
/// clamped, operations that do not apply are ignored, and queries answer
/// false. A null pointer given for an argument is such a case: a null path
/// is a picture that cannot be loaded, and a null other sprite of a
/// collision test meets nothing. A picture that cannot be loaded or converted, a cut into more than
/// 65,536 frames, or frames and collision masks that cannot all be made
/// (memory runs out) leave a sprite without a sheet (is_loaded() is false,
/// and SDL_GetError() says why), of size 0 x 0 with one empty frame: every
/// operation still works, nothing is drawn, and it collides with nothing
/// pixel by pixel. Where memory runs out later, for the masks that
/// set_transparent_colour() builds again, the sprite loses its sheet the
/// same way: its frame is then frame 0 of one, and its subset and every saved
/// entry show that frame; position, motion, timers and visibility stay. Each
/// frame is an exact copy of its cell, wherever the cell lies on the sheet.
/// An exception thrown by a derived class's hook passes through the
/// operation that called the hook.
///
/// **Invariants** after every operation: `current_frame < frame_count`;
/// `current_surface == frames[current_frame]`;
/// `first_frame <= last_frame <= frame_count - 1`; `-1 <= stack_top <= 3`.
///
/// **Which test to use.** bb_collision() tests the whole frames' boxes;
/// bb_80_collision() the boxes shrunk by a tenth on every side, a forgiving
/// test for fast games. For a pixel-exact answer, mask_collision() is the
/// fastest: it reads the frames' collision masks, one bit per pixel, without
/// locking anything. pp_collision() gives the same answer from the frames'
/// pixels, at any pixel size, locking both frames; pp_slow_collision() gives
/// it on 4-byte frames only, reading each pixel through get_pixel_32(), and
/// answers false on displays of any other depth. mask_collision_at() adds
/// where the two meet, mask_collision_count() how many pixels do.
///
/// **Sharing a sheet.** KzSprite(const KzSprite*) makes a sprite on another
/// sprite's sheet, frames and masks, and KzSprite(SDL_Surface&, ...) one cut
/// from a surface that the game holds; each constructor tells who frees
/// what.
///
/// **Usage example**, a complete program (run it in a folder that holds
/// `ball_sheet.bmp`, six frames of a ball side by side, and `bat.bmp`):
/// @code
/// #include <KzSprite.h>
///
/// int main()
/// {
///     SDL_Init(SDL_INIT_VIDEO);
///     SDL_Surface* screen = SDL_SetVideoMode(320, 240, 0, 0);  // before any sprite
///     if (screen == nullptr) {
///         return 1;
///     }
///     KzSprite ball("ball_sheet.bmp", 6);  // six frames side by side
///     KzSprite bat("bat.bmp", 1);
///     if (!ball.is_loaded() || !bat.is_loaded()) {
///         SDL_Quit();
///         return 1;
///     }
///     ball.set_transparent_colour(0, 0, 0);  // black is see-through
///     bat.set_transparent_colour(0, 0, 0);
///     ball.set_world_position(10, 100);
///     bat.set_world_position(300, 80);
///     ball.set_velocities(4.0f, 0.0f);   // pixels per motion step
///     ball.set_auto_move(10);            // a step once more than 10 ms have passed
///     ball.set_animation_subset(0, 3);   // frames 0 to 3 turn the ball
///     ball.set_auto_animate(100);        // the next frame every 100 ms, looping
///     // Until the ball touches the bat, pixel for pixel (mask_collision reads
///     // the frames' bit masks, the cheapest exact test), or leaves the screen.
///     while (!ball.mask_collision(&bat) && ball.is_on_screen()) {
///         SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 80));
///         bat.update_everything();   // due steps, then drawn onto the screen
///         ball.update_everything();
///         SDL_Flip(screen);
///         SDL_Delay(5);
///     }
///     SDL_Quit();
///     return 0;
/// }
/// @endcode
class KZ_API KzSprite {
public:
    /// @name Construction
    ///@{

    /// @brief Loads the BMP at @p path and cuts it into @p frames frames side
    /// by side in one row: KzSprite(path, frames, 1).
    KzSprite(const char* path, unsigned int frames) noexcept;
    /// @brief Loads the BMP at @p path and cuts it into @p columns x @p rows
    /// frames of equal size.
    ///
    /// Frame n is the cell in column n mod columns and row n div columns:
    /// numbered left to right along the top row, then along the next. A frame
    /// is the sheet's width / columns by its height / rows pixels, rounded
    /// down; pixels to the right of or below the last whole cell belong to no
    /// frame. A count of 0 is taken as 1; more columns than the sheet is wide
    /// in pixels, or more rows than it is high, are taken as that width or
    /// height, so every frame is at least one pixel. A sheet is cut into at
    /// most 65,536 frames (256 x 256, say): a cut into more, counted after
    /// those bounds, is refused, and the sprite has no sheet. A sprite without
    /// a sheet has one frame. The starting values are those of a new sprite
    /// (see the class's description).
    KzSprite(const char* path, unsigned int columns, unsigned int rows) noexcept;
    /// @brief A sprite on the sheet of @p source, cut as that one is: it
    /// shares the sheet, the frames and their collision masks, and nothing
    /// is loaded, converted or cut again.
    ///
    /// Everything else has the starting values of a new sprite (see the
    /// class's description), but the transparent colour is the one that
    /// @p source's frames carry. Forty-eight bricks cut from one sheet cost
    /// the sheet and its frames once, and each brick a record of a few
    /// hundred bytes.
    ///
    /// **Who frees what.** The sheet and each frame are SDL surfaces that
    /// every sprite sharing them holds through SDL's reference count
    /// (`SDL_Surface::refcount`), and the masks are counted the same way:
    /// each sprite lets go of its own hold when it is destroyed, and the last
    /// one frees them. So the sprites may be destroyed in any order, @p source
    /// first or last; each of the others goes on as it was. A sprite that
    /// changes its frames (set_transparent_colour() with another key than the
    /// one they carry, create_frames()) first takes frames and masks of its
    /// own, and the others keep theirs; with the key they carry already,
    /// set_transparent_colour() changes nothing. A derived class that draws
    /// into shared frames draws into those of every sprite sharing them, and
    /// its build_masks() builds the shared masks again.
    ///
    /// A null @p source, or one without a sheet, gives a sprite without a
    /// sheet.
    explicit KzSprite(const KzSprite* source) noexcept;
    /// @brief A sprite cut from @p picture, a surface that the game holds,
    /// into @p frames frames side by side: KzSprite(picture, frames, 1).
    KzSprite(SDL_Surface& picture, unsigned int frames) noexcept;
    /// @brief A sprite cut from @p picture, a surface that the game holds,
    /// into @p columns x @p rows frames, as KzSprite(path, columns, rows)
    /// cuts a loaded sheet; nothing is loaded, and the picture is not
    /// converted as a whole.
    ///
    /// Each frame is a copy of its cell in the display's format, as SDL blits
    /// the cell from the picture (a picture with an alpha channel is blended
    /// onto a black frame). The picture becomes the sprite's sheet and is
    /// held through SDL's reference count: the game may free its own hold
    /// (SDL_FreeSurface) whenever it likes, and the picture goes when the
    /// last holder lets it go. The sprite never changes the picture, not
    /// even its colour key. A picture of fewer than 8 bits per pixel, or one
    /// given before a video mode is set, gives a sprite without a sheet.
    KzSprite(SDL_Surface& picture, unsigned int columns, unsigned int rows) noexcept;
    /// @brief Lets go of the sheet, every frame surface and the masks (each
    /// freed when no other sprite shares it) and frees the frame array.
    virtual ~KzSprite();

    KzSprite(const KzSprite&) = delete;             ///< Sprites are not copied.
    KzSprite& operator=(const KzSprite&) = delete;  ///< Sprites are not assigned.

    /// @brief True when the sprite has a sheet: the picture was loaded and
    /// converted (or shared); false leaves a sprite of 0 x 0 pixels with one
    /// empty frame.
    bool is_loaded() const;
    ///@}

    /// @name Position, size and frame
    ///@{

    /// @brief Sets x and y to the two integers, converted to float. The screen
    /// position follows at the next mapping (map_world_to_screen()).
    void set_world_position(int world_x, int world_y);
    /// @brief x truncated toward zero: -2.7 gives -2, 2.7 gives 2.
    int get_x() const;
    /// @brief y truncated toward zero.
    int get_y() const;
    /// @brief The width of one frame in pixels (0 without a sheet).
    int get_width() const;
    /// @brief The height of one frame in pixels (0 without a sheet).
    int get_height() const;
    /// @brief The number of frames: columns x rows as the constructor took
    /// them, at least 1. Frame indices run from 0 to this number - 1.
    Uint32 get_frame_count() const;
    /// @brief The index of the frame shown, from 0 to get_frame_count() - 1.
    Uint32 get_currentFrame() const;
    /// @brief Shows frame @p frame; an index of get_frame_count() or more
    /// shows the last frame. Changes neither the subset nor the stack.
    void set_currentFrame(unsigned int frame);
    ///@}

    /// @name Visibility
    /// An invisible sprite keeps moving and animating, but is not drawn, is
    /// never on screen and collides with nothing.
    ///@{

    /// @brief Makes the sprite visible.
    void make_visible();
    /// @brief Makes the sprite invisible.
    void make_invisible();
    /// @brief Makes the sprite invisible: the same as make_invisible(), and
    /// nothing more (the sprite still moves and animates; to stop it as well,
    /// set its intervals to 0 or play an auto-destruct sequence).
    void hide();
    /// @brief Makes the sprite visible when @p value is true, else invisible.
    void set_visibility(bool value);
    /// @brief Flips the visibility and returns the new value.
    bool toggle_visibility();
    /// @brief True while the sprite is visible.
    bool is_visible() const;
    ///@}

    /// @name Screen position, drawing and colour key
    /// The screen position is the world position minus a view origin
    /// (dx, dy): the world position shown at the screen's top-left corner.
    ///@{

    /// @brief screen position = world position - (@p dx, @p dy), in float.
    void map_world_to_screen(int dx, int dy);
    /// @brief screen position = world position.
    void map_world_to_screen();
    /// @brief Blits the current frame at the screen position onto @p target,
    /// when visible; the colour key decides which pixels are copied.
    ///
    /// Each screen coordinate is truncated toward zero, and a negative one
    /// draws at 0: the sprite is held at the left or top edge of the target
    /// rather than clipped (-3.5 draws at 0, 12.9 at 12). Does nothing for an
    /// invisible sprite, a null target or a frame that could not be made.
    void draw_onto(SDL_Surface* target);
    /// @brief draw_onto() the video surface (`SDL_GetVideoSurface()`).
    void draw();
    /// @brief Makes the colour (@p red, @p green, @p blue), mapped to the
    /// display's pixel format, transparent on the sheet and every frame.
    ///
    /// Each component is cut to its low 8 bits (256 acts as 0). A later call
    /// replaces the key. The pixel collision tests treat pixels of this colour
    /// as empty. Until the first call no surface carries a key, and the
    /// collision tests take black as the transparent colour. Ignored when no
    /// video mode is set. Without memory for the new masks the sprite loses
    /// its sheet (see the class's description).
    void set_transparent_colour(int red, int green, int blue) noexcept;
    /// @brief Maps to the screen with the view origin (@p dx, @p dy), then
    /// tells whether the sprite is visible with its top-left corner on the
    /// display: 0 <= screen x < display width and 0 <= screen y < display
    /// height.
    ///
    /// Only the corner counts: a sprite that overlaps the screen with its
    /// corner outside is not on screen. The screen position keeps the new
    /// values. A NaN position is never on screen; without a video mode the
    /// answer is false.
    bool is_on_screen(unsigned int dx, unsigned int dy);
    /// @brief is_on_screen(0, 0).
    bool is_on_screen();
    ///@}

    /// @name Timed motion and acceleration
    /// A timer with interval i steps when more than i ms have passed since its
    /// time stamp (SDL_GetTicks(), differences taken modulo 2^32, so the
    /// counter's wrap after 49.7 days changes nothing); the stamp then moves
    /// to the time of that check. One check makes at most one step, however
    /// late it comes. An interval of 0 switches the timer off, and setting an
    /// interval never touches the stamp: a timer switched on long after its
    /// last step steps at its first check.
    ///@{

    /// @brief Sets the velocities, in pixels per motion step.
    void set_velocities(float new_x_velocity, float new_y_velocity);
    /// @brief The x velocity, pixels per motion step.
    float get_x_velocity() const;
    /// @brief The y velocity, pixels per motion step.
    float get_y_velocity() const;
    /// @brief Sets the accelerations, added to the velocities at each
    /// acceleration step.
    void set_accelerations(float new_x_acceleration, float new_y_acceleration);
    /// @brief The x acceleration.
    float get_x_acceleration() const;
    /// @brief The y acceleration.
    float get_y_acceleration() const;
    /// @brief One motion step, now: x += x velocity and y += y velocity;
    /// movement_callback(); then the screen position becomes the world
    /// position (view origin (0, 0)).
    void move();
    /// @brief One acceleration step, now: each velocity += its acceleration;
    /// acceleration_callback(). The new velocity shows at the next move.
    void accelerate();
    /// @brief Sets the motion timer's interval in ms; 0 switches it off.
    void set_auto_move(unsigned int interval);
    /// @brief Sets the acceleration timer's interval in ms; 0 switches it off.
    void set_auto_accelerate(unsigned int interval);
    /// @brief The motion timer's check: move() when it is due.
    void auto_move();
    /// @brief The acceleration timer's check: accelerate() when it is due.
    void auto_accelerate();
    ///@}

    /// @name Animation
    /// The running animation is a subset of frames (first to last) and a mode:
    /// **looping** (the subset repeats without end) or **counted** (a number
    /// of passes through the subset, after which the sprite returns to the
    /// mode saved beneath it on its stack of four saved settings). A pass ends
    /// each time the frame steps past the last frame of the subset. An
    /// **auto-destruct** sequence is a counted one that hides the sprite and
    /// stops it when its count runs out.
    ///@{

    /// @brief One animation step, now.
    ///
    /// The frame goes up by one. While it stays at or below the subset's last
    /// frame, that is all (a frame below the subset counts up into it). When
    /// it steps past the last frame, a pass ends:
    /// - looping: the frame goes back to the first of the subset;
    /// - counted: the passes left go down by one, modulo 2^32 (0 becomes
    ///   4294967295, so a count of 0 goes on and on). While passes remain,
    ///   the frame goes back to the first of the subset. When none remain,
    ///   pop_animation_stack() restores the mode beneath; with nothing beneath,
    ///   the mode stays, the frame one past the subset (clamped to the last
    ///   frame of the sprite) is shown for one step, and the next pass starts
    ///   a count that has wrapped to 4294967295;
    /// - auto-destruct, when the count runs out: the sprite becomes invisible,
    ///   its motion and acceleration intervals become 0, and its animation
    ///   stops (looping, interval 0), the stack holding that mode alone.
    ///   Position and velocities stay as they are.
    ///
    /// Then animation_callback() runs, on every step, and finally the frame is
    /// clamped to the last frame of the sprite and shown: a hook may choose the
    /// frame by writing it (set_currentFrame()).
    ///
    /// A new sprite stepped by animate() alone shows frames 1, 2, ...,
    /// get_frame_count() - 1, then 0 again, and so on.
    void animate();
    /// @brief The animation timer's check: animate() when it is due.
    void auto_animate();
    /// @brief Sets the mode and pushes it on the stack.
    ///
    /// @p loops 0 makes a looping mode, which becomes the only entry of the
    /// stack; any other number a counted mode of that many passes, pushed on
    /// top. @p interval is the animation timer's interval in ms (0: no
    /// automatic steps). The subset and the frame are not touched, so call
    /// set_animation_subset() first: the snapshot then holds the new subset.
    /// During an auto-destruct sequence the fields change but nothing is
    /// pushed.
    void set_auto_animate(unsigned int interval, unsigned int loops);
    /// @brief set_auto_animate(@p interval, 0): loop without end.
    void set_auto_animate(unsigned int interval);
    /// @brief Sets the subset to @p first .. @p last and shows its first frame.
    ///
    /// Clamped in this order: a @p first past the last frame becomes the last
    /// frame; a @p last below @p first becomes @p first; a @p last past the
    /// last frame becomes the last frame. On 10 frames, (7, 3) gives 7..7,
    /// (12, 20) gives 9..9 and (2, 50) gives 2..9. Does not push, and leaves
    /// the mode and the stack alone.
    void set_animation_subset(unsigned int first, unsigned int last);
    /// @brief Starts an auto-destruct sequence: makes the sprite visible,
    /// plays @p first .. @p last @p loops times (0 counts as 1) at one step per
    /// @p interval ms, then hides and stops the sprite (see animate()).
    ///
    /// The stack is cleared and holds the sequence alone, and the modes saved
    /// before are gone. Ignored while a sequence runs: it is neither changed
    /// nor restarted. With @p interval 0 it advances only by direct animate()
    /// calls.
    void set_auto_destruct(unsigned int first, unsigned int last, unsigned int interval,
                           unsigned int loops);
    /// @brief set_auto_destruct(@p first, @p last, @p interval, 1): one pass.
    void set_auto_destruct(unsigned int first, unsigned int last, unsigned int interval);
    /// @brief Saves the running mode (frame, subset, looping, passes left,
    /// interval) on the stack of four.
    ///
    /// A looping mode always goes to the bottom entry and becomes the only
    /// one. A push onto a full stack overwrites the top entry and keeps the
    /// three beneath. Ignored during an auto-destruct sequence.
    void push_animation_stack();
    /// @brief Drops the top entry and restores the mode of the entry beneath,
    /// which stays on the stack: its frame, subset, looping flag, passes left
    /// and interval (the animation's time stamp is not touched).
    ///
    /// With nothing beneath, nothing is restored and the stack is empty.
    /// Ignored on an empty stack and during an auto-destruct sequence.
    void pop_animation_stack();
    /// @brief Empties the stack; the running mode is not touched.
    void clear_animation_stack();
    ///@}

    /// @name Per frame
    ///@{

    /// @brief The frame's update, in this order: auto_move(), auto_animate(),
    /// auto_accelerate(), map_world_to_screen(@p dx, @p dy), draw().
    ///
    /// A move uses the velocity from before the same update's acceleration
    /// step; a sprite whose auto-destruct sequence ends here is not drawn.
    void update_everything(int dx, int dy);
    /// @brief update_everything(0, 0).
    void update_everything();
    ///@}

    /// @name Collision
    /// Each test is called on one sprite with the other as its argument,
    /// changes neither, and answers false when either sprite is invisible.
    /// They take the world positions (not the screen positions), as unsigned
    /// 32-bit edges: this sprite's x and y are truncated with a negative value
    /// held at 0, while the other's get_x() and get_y() wrap, so an other
    /// sprite at -1 or further out is out of reach of all but
    /// bb_80_collision(). The class's description tells which test to use.
    ///@{

    /// @brief The frames' boxes meet; boxes that only touch edge to edge
    /// count. Two 10 x 10 sprites at x = 0 and x = 10 collide.
    bool bb_collision(KzSprite* other);
    /// @brief The boxes, each shrunk on every side by its own margins (a
    /// tenth of its width and height, rounded down), meet; touching counts.
    ///
    /// On an axis where a sprite is under 10 pixels its margin is 0, and the
    /// test agrees with bb_collision(). An other sprite at a small negative
    /// position still collides while its shrunk edge is not below 0.
    bool bb_80_collision(KzSprite* other);
    /// @brief Some spot inside both boxes is opaque in both current frames,
    /// each pixel compared with its own sprite's transparent colour; reads
    /// each pixel through get_pixel_32().
    ///
    /// Finds hits on 4-byte frames (32-bit displays) only; on any other depth
    /// it answers false. Slower than pp_collision(), which it otherwise
    /// matches.
    bool pp_slow_collision(KzSprite* other);
    /// @brief Some spot inside both boxes is opaque in both current frames,
    /// each pixel compared with its own sprite's transparent colour, at any
    /// pixel size.
    ///
    /// Locks each current frame once and stops at the first hit; boxes that
    /// only touch share no pixel and answer false. Answers false, with both
    /// frames left as they were, when a frame cannot be locked or is missing.
    ///
    /// Allocates on a frame that has been drawn: SDL 1.2 keeps a keyed frame
    /// run-length encoded from its first blit on, and each lock decodes it
    /// into a new buffer and each unlock encodes it again: 4 malloc, 2
    /// realloc and 4 free a call on the classic SDL 1.2.15 (none on
    /// sdl12-compat 1.2.60), all returned before it ends. On frames never
    /// drawn it allocates nothing; mask_collision() never does.
    bool pp_collision(KzSprite* other);
    /// @brief pp_collision()'s answer, by the same boxes, positions and
    /// visibility rules, read from the frames' collision masks: no lock, no
    /// allocation, a machine word of each mask at a time.
    ///
    /// Each frame has a mask of one bit per pixel, set where the pixel is not
    /// the transparent colour, built when the frames are cut and again by
    /// set_transparent_colour(); it costs an eighth of a byte per pixel, plus
    /// a word per row. Every frame is in the display's format, so two
    /// sprites' frames differ in pixel size only when a sprite was made
    /// under another video mode than the other (SDL_SetVideoMode called
    /// again at another depth): such frames never meet. A missing frame
    /// collides with nothing.
    bool mask_collision(KzSprite* other);
    /// @brief Where mask_collision() finds its answer: true when it does,
    /// with @p column and @p row set to the first spot that is opaque in
    /// both frames, in this sprite's frame (0, 0 is its top-left pixel),
    /// scanning the rows from the top and each row from the left.
    ///
    /// The other sprite's pixel there is at this spot plus this sprite's
    /// place minus the other's, as the collision tests take the places (see
    /// the group's note). False, with @p column and @p row left alone,
    /// wherever mask_collision() answers false. Reads the masks a machine
    /// word at a time, up to the row of the hit; takes no lock and allocates
    /// nothing.
    bool mask_collision_at(KzSprite* other, int& column, int& row);
    /// @brief How many spots are opaque in both current frames: 0 wherever
    /// mask_collision() answers false, else the size of the overlap of the
    /// two shapes, in pixels.
    ///
    /// Reads the whole overlap of the masks, a machine word at a time; takes
    /// no lock and allocates nothing.
    Uint32 mask_collision_count(KzSprite* other);
    /// @brief The pixel value at (@p column, @p row) of the current frame, in
    /// the display's format, when that frame has 4 bytes per pixel; otherwise
    /// (or on a missing frame, or when the lock fails) the transparent colour.
    ///
    /// The column must be below get_width() and the row below get_height():
    /// they are not checked.
    Uint32 get_pixel_32(unsigned int column, unsigned int row);
    ///@}

    /// @name Hooks for derived classes
    /// Each base version does nothing. A hook runs after its step's own
    /// changes, so it can adjust the position, velocity or frame the step has
    /// just produced.
    ///@{

    /// @brief Called by move(), after the position has moved and before the
    /// screen position follows it.
    virtual void movement_callback();
    /// @brief Called by animate() on every step, also the one that ends a
    /// sequence, before the frame is clamped and shown.
    virtual void animation_callback();
    /// @brief Called by accelerate(), after the velocities have changed.
    virtual void acceleration_callback();
    ///@}

    /// @name Position and velocity, read and written directly
    ///@{
    float x;           ///< World x of the top-left corner, pixels. Starts at 0.
    float y;           ///< World y of the top-left corner, pixels. Starts at 0.
    float x_velocity;  ///< Pixels added to x per motion step. Starts at 0.
    float y_velocity;  ///< Pixels added to y per motion step. Starts at 0.
    ///@}

protected:
    /// @name Construction steps, for derived classes
    ///@{

    /// @brief Gives every field its starting value (see the class's
    /// description); the first step of both constructors.
    void initialize_sprite();
    /// @brief Loads the BMP at @p path into the sheet, in the display's
    /// format; null when it cannot be loaded or converted.
    void load_sheet(const char* path);
    /// @brief The timer rule shared by the three timers: true, with @p stamp
    /// moved to now, when @p interval is not 0 and more than @p interval ms
    /// have passed since @p stamp.
    static bool timer_due(Uint32 interval, Uint32& stamp);
    /// @brief Cuts the sheet into @p columns x @p rows frames, releasing the
    /// frames it had. The sprite keeps its frame count: cells past it are not
    /// cut, and slots past the cells stay empty.
    ///
    /// Every cell is cut, or none: where a frame cannot be made (no video
    /// mode, a cell not wholly inside the sheet at the frame size, memory
    /// runs out) the sprite loses its sheet and becomes one without a sheet
    /// (see the class's description), SDL_GetError() saying why.
    void create_frames(unsigned int columns, unsigned int rows) noexcept;
    /// @brief create_frames(frame count, 1).
    void create_frames() noexcept;
    /// @brief Builds every frame's collision mask again from its pixels and
    /// the transparent colour; a derived class that changes the frames'
    /// pixels itself calls it afterwards, so that mask_collision() sees them.
    /// Without memory for them the sprite loses its sheet.
    void build_masks() noexcept;
    ///@}

    /// The number of entries of the animation stack.
    static const int stack_size = 4;

    /// @name Fields, for derived classes
    /// Change them only through the operations above, which keep the
    /// invariants of the class's description.
    ///@{
    bool visible;                     ///< Drawn, on screen and colliding only while true.
    Sint32 height;                    ///< Height of one frame, pixels.
    Sint32 width;                     ///< Width of one frame, pixels.
    Uint32 first_frame;               ///< First frame of the animation subset.
    Uint32 last_frame;                ///< Last frame of the animation subset.
    bool loop_forever;                ///< The subset repeats without end.
    Uint32 loops_left;                ///< Passes still to play when not looping.
    Uint32 last_move_ticks;           ///< Tick count of the last automatic move.
    Uint32 last_animate_ticks;        ///< Tick count of the last automatic animation step.
    Uint32 last_accelerate_ticks;     ///< Tick count of the last automatic acceleration.
    Uint32 auto_move_interval;        ///< Ms between automatic moves; 0 = off.
    Uint32 auto_animate_interval;     ///< Ms between automatic animation steps; 0 = off.
    Uint32 auto_accelerate_interval;  ///< Ms between automatic accelerations; 0 = off.
    Sint32 stack_top;                 ///< Index of the top stack entry; -1 = empty.
    AnimationState animation_stack[stack_size];  ///< The saved animation settings.
    Uint32 current_frame;                        ///< Index of the frame shown.
    bool auto_destruct;                          ///< An auto-destruct sequence is running.
    Uint32 frame_count;                          ///< Number of frames, at least 1.
    /// The whole picture: loaded in the display's format, or the game's own
    /// surface; held through SDL's reference count, shared with the sprites
    /// made from this one; null if not loaded.
    SDL_Surface* sheet;
    SDL_Surface* current_surface;  ///< frames[current_frame]; not held of its own.
    /// frame_count frame surfaces (a slot is null if not made), each held
    /// through SDL's reference count, shared with the sprites made from this
    /// one; the array is the sprite's own.
    SDL_Surface** frames;
    Uint32 transparent_colour;  ///< The colour key's pixel value, display format.
    float x_acceleration;       ///< Added to x_velocity per acceleration step.
    float y_acceleration;       ///< Added to y_velocity per acceleration step.
    float screen_x;             ///< Screen x at which the frame is drawn.
    float screen_y;             ///< Screen y at which the frame is drawn.
    Sint32 margin_y;            ///< height / 10: bb_80_collision()'s vertical inset.
    Sint32 margin_x;            ///< width / 10: bb_80_collision()'s horizontal inset.
    ///@}

private:
    // Releases every frame surface, the frame array and the masks.
    void free_frames();
    // The constructors' steps after the sheet is there: the cut into columns
    // x rows frames and the starting values that depend on it.
    void cut_sheet(unsigned int columns, unsigned int rows) noexcept;
    // Frames and masks of this sprite's own in place of shared ones (copies
    // of the same pixels); false when memory runs out, with nothing changed.
    bool own_frames() noexcept;
    // The mask of the frame shown (current_surface), or null when it has none.
    const kz::BitMask* shown_mask() const;

    // The frames' masks, one per frame, counted and shared with the sprites
    // that share the frames (a set of them, KzSprite.cpp's MaskSet).
    kz::BitMask* masks;
    // A new frame in the display format holding the sheet's cell (column, row).
    SDL_Surface* cut_frame(SDL_Surface* display, Uint32 column, Uint32 row) const;
};

#endif
