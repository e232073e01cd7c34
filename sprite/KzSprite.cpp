// The sprite engine: loading and cutting the frames, position and motion,
// timers, animation and its stack of saved settings, drawing and collisions.
#include "KzSprite.h"

#include "KzBmp.h"        // Required for: load_display_bmp
#include "KzCollision.h"  // Required for: the box geometry and the pixel scans
#include "KzMask.h"       // Required for: the collision masks and their scan
#include "KzNumeric.h"    // Required for: the float-to-integer and wrapping conversions

#include <algorithm>  // Required for: std::min
#include <cstddef>    // Required for: std::size_t
#include <cstdio>     // Required for: std::snprintf
#include <exception>  // Required for: std::exception
#include <new>        // Required for: std::nothrow
#include <optional>   // Required for: std::optional
#include <vector>     // Required for: std::vector

namespace {

const Uint32 colour_key_flags = SDL_SRCCOLORKEY | SDL_RLEACCEL;

// The most frames a sheet is cut into, 256 x 256. Besides its pixels each
// frame costs a surface, a pixel format, a blit map and a collision mask, a
// few hundred bytes: a million one-pixel frames of a 1024 x 1024 sheet would
// take some 400 MB.
constexpr Uint32 most_frames = 65536;

// The key value of a colour in the display's pixel format, or 0 without a
// video mode.
Uint32 map_display_colour(int red, int green, int blue)
{
    SDL_Surface* display = SDL_GetVideoSurface();
    if (display == nullptr) {
        return 0;
    }
    return SDL_MapRGB(display->format, static_cast<Uint8>(red & 0xFF),
                      static_cast<Uint8>(green & 0xFF), static_cast<Uint8>(blue & 0xFF));
}

unsigned int at_least_one(unsigned int count)
{
    return count == 0 ? 1u : count;
}

// A count of frames along one side of a sheet `pixels` long: at least one,
// and at most one frame per pixel (one for a side of no pixels).
unsigned int frames_along(unsigned int count, int pixels)
{
    const unsigned int most = pixels > 1 ? static_cast<unsigned int>(pixels) : 1u;
    return std::min(at_least_one(count), most);
}

// A sprite's box for the collision tests, as the sprite tested sees its own:
// x and y truncated, a negative value held at 0; the sums wrap modulo 2^32.
kz::Box box_held_at_zero(const KzSprite& sprite)
{
    const Uint32 left = kz::float_to_unsigned(sprite.x);
    const Uint32 top = kz::float_to_unsigned(sprite.y);
    return kz::Box{left, top, left + kz::wrap_to_unsigned(sprite.get_width()),
                   top + kz::wrap_to_unsigned(sprite.get_height())};
}

// A sprite's box for the collision tests, as the other sprite of a test is
// seen: get_x() and get_y() as the same 32 bits unsigned, so that -1 wraps to
// 2^32 - 1.
kz::Box box_wrapped(const KzSprite& other)
{
    const Uint32 left = kz::wrap_to_unsigned(other.get_x());
    const Uint32 top = kz::wrap_to_unsigned(other.get_y());
    return kz::Box{left, top, left + kz::wrap_to_unsigned(other.get_width()),
                   top + kz::wrap_to_unsigned(other.get_height())};
}

// Where the frames of two sprites overlap, for the pixel tests: nothing when
// either sprite is hidden or their boxes do not meet.
std::optional<kz::Overlap> visible_overlap(const KzSprite& mine, const KzSprite* theirs)
{
    if (theirs == nullptr || !mine.is_visible() || !theirs->is_visible()) {
        return std::nullopt;
    }
    return kz::overlap(box_held_at_zero(mine), box_wrapped(*theirs));
}

// A locked frame's pixels from (column, row) on, with the frame's key.
kz::PixelRows pixel_rows(SDL_Surface* frame, Uint32 column, Uint32 row, Uint32 key)
{
    const std::size_t pitch = frame->pitch;
    const std::size_t bytes = frame->format->BytesPerPixel;
    return kz::PixelRows{static_cast<const Uint8*>(frame->pixels) + row * pitch + column * bytes,
                         pitch, key};
}

// Refuses a cut into columns x rows frames when that is more than most_frames,
// saying why in SDL_GetError(). The product is taken wide: it cannot wrap.
bool too_many_frames(unsigned int columns, unsigned int rows)
{
    if (Uint64(columns) * rows <= most_frames) {
        return false;
    }
    char reason[128];
    std::snprintf(reason, sizeof reason, "%u x %u frames, more than the %u a sheet is cut into",
                  columns, rows, static_cast<unsigned int>(most_frames));
    SDL_SetError("%s", reason);
    return true;
}

// True when the cell (column, row), in cells of frame_width x frame_height
// pixels, lies wholly inside `sheet`; otherwise false, saying which cell in
// SDL_GetError(). The far edges are taken wide: they cannot wrap.
bool cell_inside(const SDL_Surface& sheet, Uint32 column, Uint32 row, Uint32 frame_width,
                 Uint32 frame_height)
{
    const Uint64 right = (Uint64(column) + 1) * frame_width;
    const Uint64 bottom = (Uint64(row) + 1) * frame_height;
    if (right <= kz::wrap_to_unsigned(sheet.w) && bottom <= kz::wrap_to_unsigned(sheet.h)) {
        return true;
    }
    char reason[160];
    std::snprintf(reason, sizeof reason,
                  "the cell in column %u, row %u of %u x %u pixels reaches past the %d x %d sheet",
                  static_cast<unsigned int>(column), static_cast<unsigned int>(row),
                  static_cast<unsigned int>(frame_width), static_cast<unsigned int>(frame_height),
                  sheet.w, sheet.h);
    SDL_SetError("%s", reason);
    return false;
}

// Copies the cell of `sheet` whose top-left pixel is (left, top), as large as
// `frame`, into `frame`, converted to its format. SDL_Rect's signed 16-bit
// positions end at 32767, so the blit does not reach into the sheet by a
// rectangle: it starts at (0, 0) of a surface laid over the cell's own
// pixels, which shares the sheet's format and palette and has no colour key,
// so that the frame receives an exact copy. False when SDL cannot lock the
// sheet, lay the surface over it or blit (memory runs out).
bool copy_cell(SDL_Surface* sheet, Uint32 left, Uint32 top, SDL_Surface* frame)
{
    if (SDL_LockSurface(sheet) != 0) {
        return false;
    }
    bool copied = false;
    const SDL_PixelFormat& format = *sheet->format;
    if (sheet->pixels != nullptr) {
        Uint8* start = static_cast<Uint8*>(sheet->pixels) + std::size_t(top) * sheet->pitch +
                       std::size_t(left) * format.BytesPerPixel;
        SDL_Surface* cell =
            SDL_CreateRGBSurfaceFrom(start, frame->w, frame->h, format.BitsPerPixel, sheet->pitch,
                                     format.Rmask, format.Gmask, format.Bmask, format.Amask);
        if (cell != nullptr) {
            // What SDL_SetColors answers for a surface other than the
            // screen differs between the SDL 1.2 libraries; the colours are
            // set either way.
            if (format.palette != nullptr) {
                SDL_SetColors(cell, format.palette->colors, 0, format.palette->ncolors);
            }
            SDL_Rect whole = {0, 0, static_cast<Uint16>(frame->w), static_cast<Uint16>(frame->h)};
            SDL_Rect corner = {0, 0, 0, 0};
            copied = SDL_UpperBlit(cell, &whole, frame, &corner) == 0;
            SDL_FreeSurface(cell);
        }
    }
    SDL_UnlockSurface(sheet);
    return copied;
}

// Builds the collision mask of one frame from its pixels and `key`. False
// when memory runs out: for the mask's words, or for the decoding of the
// frame's run-length encoding that locking it needs. A missing frame (a slot
// past the cells) keeps the empty mask, which meets nothing.
bool build_mask(SDL_Surface* frame, Uint32 key, kz::BitMask& mask)
{
    if (frame == nullptr) {
        return true;
    }
    if (SDL_LockSurface(frame) != 0) {
        return false;
    }
    bool built = frame->pixels != nullptr;
    if (built) {
        try {
            mask = kz::make_mask(pixel_rows(frame, 0, 0, key), frame->format->BytesPerPixel,
                                 kz::wrap_to_unsigned(frame->w), kz::wrap_to_unsigned(frame->h));
        } catch (const std::exception&) {  // std::bad_alloc, for the mask's words
            built = false;
        }
    }
    SDL_UnlockSurface(frame);
    return built;
}

// The collision masks of a sprite's frames, one per frame. The sprites that
// share their frames share these too (KzSprite(const KzSprite*)): each holds
// one use, and the last to let it go frees it. The sprite's field keeps the
// type it has always had, a pointer to the masks, and holds the set.
struct MaskSet {
    Uint32 users;
    std::vector<kz::BitMask> masks;
};

MaskSet* set_of(kz::BitMask* field)
{
    return reinterpret_cast<MaskSet*>(field);
}

kz::BitMask* field_of(MaskSet* set)
{
    return reinterpret_cast<kz::BitMask*>(set);
}

// Lets go of one use of a set of masks; the last frees it.
void release_masks(kz::BitMask*& field)
{
    MaskSet* set = set_of(field);
    field = nullptr;
    if (set != nullptr && --set->users == 0) {
        delete set;
    }
}

// The collision masks of `count` frames (all of them empty when `frames` is
// null); false when memory runs out for any of them.
bool build_all_masks(SDL_Surface* const* frames, Uint32 count, Uint32 key,
                     std::vector<kz::BitMask>& masks)
{
    try {
        std::vector<kz::BitMask> built(count);
        for (Uint32 i = 0; frames != nullptr && i < count; ++i) {
            if (!build_mask(frames[i], key, built[i])) {
                return false;
            }
        }
        masks.swap(built);
        return true;
    } catch (const std::exception&) {  // std::bad_alloc, for the array of masks
        return false;
    }
}

// A new set of masks in a use of its own; null when memory runs out.
MaskSet* make_masks(SDL_Surface* const* frames, Uint32 count, Uint32 key)
{
    MaskSet* set = new (std::nothrow) MaskSet{1, {}};
    if (set == nullptr || !build_all_masks(frames, count, key, set->masks)) {
        delete set;
        SDL_OutOfMemory();
        return nullptr;
    }
    return set;
}

// A surface shared with another holder: SDL's reference count, which
// SDL_FreeSurface lowers and which frees it at 0, counts one more.
SDL_Surface* shared(SDL_Surface* surface)
{
    if (surface != nullptr) {
        ++surface->refcount;
    }
    return surface;
}

// True when the surface has another holder as well.
bool held_by_others(const SDL_Surface* surface)
{
    return surface != nullptr && surface->refcount > 1;
}

// A blank frame of width x height in the display's format; null when SDL
// cannot make it.
SDL_Surface* blank_frame(SDL_Surface* display, int width, int height)
{
    SDL_Surface* blank =
        SDL_CreateRGBSurface(display->flags, width, height, display->format->BitsPerPixel,
                             0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    if (blank == nullptr) {
        return nullptr;
    }
    SDL_Surface* frame = SDL_DisplayFormat(blank);
    SDL_FreeSurface(blank);
    return frame;
}

// Whether every frame carries the colour key `key` already.
bool keyed_with(SDL_Surface* const* frames, Uint32 count, Uint32 key)
{
    for (Uint32 i = 0; i < count; ++i) {
        if (frames[i] != nullptr &&
            ((frames[i]->flags & SDL_SRCCOLORKEY) == 0 || frames[i]->format->colorkey != key)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// --- Construction ------------------------------------------------------------

KzSprite::KzSprite(const char* path, unsigned int frames) noexcept
    : KzSprite(path, frames, 1)
{
}

KzSprite::KzSprite(const char* path, unsigned int columns, unsigned int rows) noexcept
{
    initialize_sprite();
    load_sheet(path);
    cut_sheet(columns, rows);
}

KzSprite::KzSprite(SDL_Surface& picture, unsigned int frames) noexcept
    : KzSprite(picture, frames, 1)
{
}

KzSprite::KzSprite(SDL_Surface& picture, unsigned int columns, unsigned int rows) noexcept
{
    initialize_sprite();
    // Cut as it is: a picture of fewer than 8 bits per pixel has no bytes of
    // its own per pixel to cut by.
    if (picture.format == nullptr || picture.format->BitsPerPixel < 8) {
        SDL_SetError("the picture has fewer than 8 bits per pixel");
    } else if (SDL_GetVideoSurface() == nullptr) {
        SDL_SetError("no video mode is set; SDL_SetVideoMode comes before cutting frames");
    } else {
        sheet = shared(&picture);
    }
    cut_sheet(columns, rows);
}

KzSprite::KzSprite(const KzSprite* source) noexcept
{
    initialize_sprite();
    if (source == nullptr || source->sheet == nullptr || source->masks == nullptr ||
        source->frames == nullptr) {
        SDL_SetError(source == nullptr ? "no sprite to share a sheet with: the sprite is null"
                                       : "the sprite shared with has no sheet");
        cut_sheet(1, 1);
        return;
    }
    frames = new (std::nothrow) SDL_Surface*[source->frame_count]();
    if (frames == nullptr) {
        SDL_OutOfMemory();
        cut_sheet(1, 1);
        return;
    }
    sheet = shared(source->sheet);
    frame_count = source->frame_count;
    for (Uint32 i = 0; i < frame_count; ++i) {
        frames[i] = shared(source->frames[i]);
    }
    masks = source->masks;
    ++set_of(masks)->users;
    transparent_colour = source->transparent_colour;
    width = source->width;
    height = source->height;
    first_frame = 0;
    last_frame = frame_count - 1;
    set_currentFrame(0);
    margin_y = height / 10;
    margin_x = width / 10;
    clear_animation_stack();
    push_animation_stack();
}

void KzSprite::cut_sheet(unsigned int columns, unsigned int rows) noexcept
{
    // Every frame at least one pixel, so never more frames than the sheet has
    // pixels, and at most most_frames of them: a sheet cut into more is
    // refused whole.
    columns = frames_along(columns, sheet != nullptr ? sheet->w : 0);
    rows = frames_along(rows, sheet != nullptr ? sheet->h : 0);
    if (sheet != nullptr && too_many_frames(columns, rows)) {
        SDL_FreeSurface(sheet);
        sheet = nullptr;
        columns = 1;
        rows = 1;
    }
    frame_count = columns * rows;
    first_frame = 0;
    last_frame = frame_count - 1;
    height = sheet != nullptr ? static_cast<Sint32>(static_cast<Uint32>(sheet->h) / rows) : 0;
    width = sheet != nullptr ? static_cast<Sint32>(static_cast<Uint32>(sheet->w) / columns) : 0;
    create_frames(columns, rows);
    set_currentFrame(0);
    margin_y = height / 10;
    margin_x = width / 10;
    clear_animation_stack();
    push_animation_stack();
}

KzSprite::~KzSprite()
{
    free_frames();
    SDL_FreeSurface(sheet);
}

void KzSprite::free_frames()
{
    release_masks(masks);
    if (frames == nullptr) {
        return;
    }
    for (Uint32 i = 0; i < frame_count; ++i) {
        SDL_FreeSurface(frames[i]);
    }
    delete[] frames;
    frames = nullptr;
    current_surface = nullptr;
}

void KzSprite::initialize_sprite()
{
    x_velocity = 0.0f;
    y_velocity = 0.0f;
    x_acceleration = 0.0f;
    y_acceleration = 0.0f;
    const Uint32 now = SDL_GetTicks();
    last_move_ticks = now;
    last_animate_ticks = now;
    last_accelerate_ticks = now;
    auto_move_interval = 0;
    auto_animate_interval = 0;
    auto_accelerate_interval = 0;
    loop_forever = false;
    loops_left = 0;
    auto_destruct = false;
    visible = true;
    x = 0.0f;
    y = 0.0f;
    screen_x = 0.0f;
    screen_y = 0.0f;

    // Fields the loading steps set, given safe values first so that a sprite
    // whose picture is missing is still consistent.
    height = 0;
    width = 0;
    first_frame = 0;
    last_frame = 0;
    frame_count = 1;
    current_frame = 0;
    stack_top = -1;
    animation_stack[0] = AnimationState{0, 0, 0, false, 0, 0};
    sheet = nullptr;
    frames = nullptr;
    masks = nullptr;
    current_surface = nullptr;
    transparent_colour = map_display_colour(0, 0, 0);
    margin_x = 0;
    margin_y = 0;
}

void KzSprite::load_sheet(const char* path)
{
    sheet = kz::load_display_bmp(path);
}

bool KzSprite::is_loaded() const
{
    return sheet != nullptr;
}

void KzSprite::create_frames(unsigned int columns, unsigned int rows) noexcept
{
    free_frames();
    // Every cell is cut, or the sheet goes: never a frame left blank. The
    // array has frame_count slots, the number that free_frames releases.
    if (sheet != nullptr) {
        SDL_Surface* display = SDL_GetVideoSurface();
        frames = new (std::nothrow) SDL_Surface*[frame_count]();
        bool cut = display != nullptr && frames != nullptr;
        if (frames == nullptr) {
            SDL_OutOfMemory();
        } else if (display == nullptr) {
            SDL_SetError("no video mode is set; SDL_SetVideoMode comes before cutting frames");
        }
        columns = at_least_one(columns);
        for (Uint32 index = 0; cut && index < frame_count && index / columns < rows; ++index) {
            frames[index] = cut_frame(display, index % columns, index / columns);
            cut = frames[index] != nullptr;
        }
        if (!cut) {
            free_frames();
            SDL_FreeSurface(sheet);
            sheet = nullptr;
        }
    }
    if (sheet == nullptr) {
        // A sprite without a sheet: one empty frame of 0 x 0 pixels, which
        // the subset and every saved entry show.
        frame_count = 1;
        width = 0;
        height = 0;
        margin_x = 0;
        margin_y = 0;
        first_frame = 0;
        last_frame = 0;
        for (AnimationState& saved : animation_stack) {
            saved.frame = 0;
            saved.first_frame = 0;
            saved.last_frame = 0;
        }
        frames = new (std::nothrow) SDL_Surface*[1]();
    }
    set_currentFrame(current_frame);  // the frame shown is one of the new frames
    build_masks();
}

void KzSprite::build_masks() noexcept
{
    // Masks that disagree with the pixels would make mask_collision() answer
    // otherwise than pp_collision(): without memory for them the sheet goes,
    // and the sprite is one without a sheet, whose frame has no pixels. The
    // masks shared with other sprites are built again for all of them, as
    // their frames are the same.
    bool built = false;
    if (masks != nullptr) {
        built = build_all_masks(frames, frame_count, transparent_colour, set_of(masks)->masks);
        if (!built) {
            SDL_OutOfMemory();
        }
    } else {
        masks = field_of(make_masks(frames, frame_count, transparent_colour));
        built = masks != nullptr;
    }
    if (!built && sheet != nullptr) {
        release_masks(masks);
        SDL_FreeSurface(sheet);
        sheet = nullptr;
        create_frames();
    }
}

bool KzSprite::own_frames() noexcept
{
    bool frames_shared = masks != nullptr && set_of(masks)->users > 1;
    for (Uint32 i = 0; !frames_shared && frames != nullptr && i < frame_count; ++i) {
        frames_shared = held_by_others(frames[i]);
    }
    if (!frames_shared) {
        return true;
    }
    SDL_Surface* display = SDL_GetVideoSurface();
    SDL_Surface** copies = new (std::nothrow) SDL_Surface*[frame_count]();
    bool copied = display != nullptr && copies != nullptr;
    for (Uint32 i = 0; copied && i < frame_count; ++i) {
        if (frames[i] != nullptr) {
            copies[i] = blank_frame(display, width, height);
            copied = copies[i] != nullptr && copy_cell(frames[i], 0, 0, copies[i]);
        }
    }
    for (Uint32 i = 0; i < frame_count; ++i) {
        SDL_FreeSurface(copied ? frames[i] : copies != nullptr ? copies[i] : nullptr);
    }
    if (!copied) {
        delete[] copies;
        return false;
    }
    delete[] frames;
    frames = copies;
    release_masks(masks);
    set_currentFrame(current_frame);
    return true;
}

const kz::BitMask* KzSprite::shown_mask() const
{
    if (masks == nullptr || frames == nullptr || current_surface == nullptr) {
        return nullptr;
    }
    // The shown surface is frames[current_frame] except while an animation
    // hook runs a step ahead of it, or after a subclass chose it itself.
    std::vector<kz::BitMask>& all = set_of(masks)->masks;
    if (current_frame < frame_count && frames[current_frame] == current_surface) {
        return &all[current_frame];
    }
    for (Uint32 i = 0; i < frame_count; ++i) {
        if (frames[i] == current_surface) {
            return &all[i];
        }
    }
    return nullptr;
}

SDL_Surface* KzSprite::cut_frame(SDL_Surface* display, Uint32 column, Uint32 row) const
{
    const Uint32 frame_width = kz::wrap_to_unsigned(width);
    const Uint32 frame_height = kz::wrap_to_unsigned(height);
    // A subclass may ask for more columns or rows than the sheet holds.
    if (!cell_inside(*sheet, column, row, frame_width, frame_height)) {
        return nullptr;
    }
    SDL_Surface* frame = blank_frame(display, width, height);
    if (frame == nullptr) {
        return nullptr;
    }
    if (!copy_cell(sheet, column * frame_width, row * frame_height, frame)) {
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return frame;
}

void KzSprite::create_frames() noexcept
{
    create_frames(frame_count, 1);
}

// --- Position, size and frame --------------------------------------------------

void KzSprite::set_world_position(int world_x, int world_y)
{
    x = static_cast<float>(world_x);
    y = static_cast<float>(world_y);
}

int KzSprite::get_x() const
{
    return kz::float_to_int(x);
}

int KzSprite::get_y() const
{
    return kz::float_to_int(y);
}

int KzSprite::get_width() const
{
    return width;
}

int KzSprite::get_height() const
{
    return height;
}

Uint32 KzSprite::get_frame_count() const
{
    return frame_count;
}

Uint32 KzSprite::get_currentFrame() const
{
    return current_frame;
}

void KzSprite::set_currentFrame(unsigned int frame)
{
    current_frame = frame;
    if (current_frame >= frame_count) {
        current_frame = frame_count - 1;
    }
    current_surface = frames != nullptr ? frames[current_frame] : nullptr;
}

// --- Visibility ------------------------------------------------------------------

void KzSprite::make_visible()
{
    visible = true;
}

void KzSprite::make_invisible()
{
    visible = false;
}

void KzSprite::hide()
{
    make_invisible();
}

void KzSprite::set_visibility(bool value)
{
    visible = value;
}

bool KzSprite::toggle_visibility()
{
    visible = !visible;
    return visible;
}

bool KzSprite::is_visible() const
{
    return visible;
}

// --- Screen position, drawing and colour key ---------------------------------------

void KzSprite::map_world_to_screen(int dx, int dy)
{
    screen_x = x - static_cast<float>(dx);
    screen_y = y - static_cast<float>(dy);
}

void KzSprite::map_world_to_screen()
{
    screen_x = x;
    screen_y = y;
}

void KzSprite::draw_onto(SDL_Surface* target)
{
    if (!visible || frames == nullptr || target == nullptr) {
        return;
    }
    // A hook of animate() may run while current_frame stands one past the
    // last frame; draw what set_currentFrame would select.
    const Uint32 shown = current_frame < frame_count ? current_frame : frame_count - 1;
    SDL_Surface* frame = frames[shown];
    if (frame == nullptr) {
        return;
    }
    SDL_Rect source = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
    SDL_Rect destination = {kz::to_rect_coordinate(kz::float_to_unsigned(screen_x)),
                            kz::to_rect_coordinate(kz::float_to_unsigned(screen_y)), 0, 0};
    SDL_UpperBlit(frame, &source, target, &destination);
}

void KzSprite::draw()
{
    draw_onto(SDL_GetVideoSurface());
}

void KzSprite::set_transparent_colour(int red, int green, int blue) noexcept
{
    if (SDL_GetVideoSurface() == nullptr) {
        return;
    }
    const Uint32 key = map_display_colour(red, green, blue);
    // Frames shared with other sprites that carry this key already stay
    // shared; for any other key this sprite takes frames of its own first,
    // so that the others keep theirs as they are.
    if (frames != nullptr && sheet != nullptr) {
        const bool frames_shared = masks != nullptr && set_of(masks)->users > 1;
        if (frames_shared && keyed_with(frames, frame_count, key)) {
            transparent_colour = key;
            return;
        }
        if (!own_frames()) {
            SDL_OutOfMemory();
            SDL_FreeSurface(sheet);
            sheet = nullptr;
            create_frames();
            return;
        }
    }
    transparent_colour = key;
    // A sheet that the game or other sprites hold as well is left as it is:
    // only the frames are drawn.
    if (sheet != nullptr && !held_by_others(sheet)) {
        SDL_SetColorKey(sheet, colour_key_flags, transparent_colour);
    }
    for (Uint32 i = 0; frames != nullptr && i < frame_count; ++i) {
        if (frames[i] != nullptr) {
            SDL_SetColorKey(frames[i], colour_key_flags, transparent_colour);
        }
    }
    build_masks();
}

bool KzSprite::is_on_screen(unsigned int dx, unsigned int dy)
{
    SDL_Surface* display = SDL_GetVideoSurface();
    map_world_to_screen(static_cast<int>(dx), static_cast<int>(dy));
    if (!visible || display == nullptr) {
        return false;
    }
    const float display_width = static_cast<float>(display->w);
    const float display_height = static_cast<float>(display->h);
    return screen_x >= 0.0f && screen_x < display_width && screen_y >= 0.0f &&
           screen_y < display_height;
}

bool KzSprite::is_on_screen()
{
    return is_on_screen(0, 0);
}

// --- Timed motion and acceleration ----------------------------------------------------

void KzSprite::set_velocities(float new_x_velocity, float new_y_velocity)
{
    x_velocity = new_x_velocity;
    y_velocity = new_y_velocity;
}

float KzSprite::get_x_velocity() const
{
    return x_velocity;
}

float KzSprite::get_y_velocity() const
{
    return y_velocity;
}

void KzSprite::set_accelerations(float new_x_acceleration, float new_y_acceleration)
{
    x_acceleration = new_x_acceleration;
    y_acceleration = new_y_acceleration;
}

float KzSprite::get_x_acceleration() const
{
    return x_acceleration;
}

float KzSprite::get_y_acceleration() const
{
    return y_acceleration;
}

void KzSprite::move()
{
    x += x_velocity;
    y += y_velocity;
    movement_callback();
    map_world_to_screen();
}

void KzSprite::accelerate()
{
    x_velocity += x_acceleration;
    y_velocity += y_acceleration;
    acceleration_callback();
}

void KzSprite::set_auto_move(unsigned int interval)
{
    auto_move_interval = interval;
}

void KzSprite::set_auto_accelerate(unsigned int interval)
{
    auto_accelerate_interval = interval;
}

bool KzSprite::timer_due(Uint32 interval, Uint32& stamp)
{
    if (interval == 0) {
        return false;
    }
    const Uint32 now = SDL_GetTicks();
    const Uint32 elapsed = now - stamp;  // modulo 2^32: survives the counter's wrap
    if (elapsed <= interval) {
        return false;
    }
    stamp = now;
    return true;
}

void KzSprite::auto_move()
{
    if (timer_due(auto_move_interval, last_move_ticks)) {
        move();
    }
}

void KzSprite::auto_accelerate()
{
    if (timer_due(auto_accelerate_interval, last_accelerate_ticks)) {
        accelerate();
    }
}

// --- Animation ---------------------------------------------------------------------------

// One step: the frame advances; stepping past last_frame ends a pass. A
// looping mode starts the subset again; a counted one loses a pass (0 wraps to
// the largest count, so it goes on) and starts again, or, when the count runs
// out, returns to the mode beneath it on the stack, or ends the auto-destruct
// sequence. The hook runs on every step, before the frame is selected.
void KzSprite::animate()
{
    ++current_frame;
    if (current_frame > last_frame) {
        if (loop_forever) {
            set_currentFrame(first_frame);
        } else {
            --loops_left;
            if (loops_left != 0) {
                set_currentFrame(first_frame);
            } else if (!auto_destruct) {
                pop_animation_stack();
            } else {
                make_invisible();
                auto_accelerate_interval = 0;
                auto_move_interval = 0;
                auto_destruct = false;
                clear_animation_stack();
                set_auto_animate(0);
            }
        }
    }
    animation_callback();
    set_currentFrame(current_frame);
}

void KzSprite::auto_animate()
{
    if (timer_due(auto_animate_interval, last_animate_ticks)) {
        animate();
    }
}

void KzSprite::set_auto_animate(unsigned int interval, unsigned int loops)
{
    loop_forever = loops == 0;
    auto_animate_interval = interval;
    loops_left = loops;
    push_animation_stack();
}

void KzSprite::set_auto_animate(unsigned int interval)
{
    set_auto_animate(interval, 0);
}

void KzSprite::set_animation_subset(unsigned int first, unsigned int last)
{
    if (first >= frame_count) {
        first = frame_count - 1;
    }
    if (last < first) {
        last = first;
    }
    if (last >= frame_count) {
        last = frame_count - 1;
    }
    first_frame = first;
    last_frame = last;
    set_currentFrame(first_frame);
}

void KzSprite::set_auto_destruct(unsigned int first, unsigned int last, unsigned int interval,
                                 unsigned int loops)
{
    if (auto_destruct) {
        return;
    }
    make_visible();
    clear_animation_stack();
    set_animation_subset(first, last);
    set_auto_animate(interval, at_least_one(loops));
    auto_destruct = true;
}

void KzSprite::set_auto_destruct(unsigned int first, unsigned int last, unsigned int interval)
{
    set_auto_destruct(first, last, interval, 1);
}

void KzSprite::push_animation_stack()
{
    if (auto_destruct) {
        return;
    }
    ++stack_top;
    if (stack_top == stack_size) {
        stack_top = stack_size - 1;  // a full stack: the top entry is overwritten
    }
    if (loop_forever) {
        stack_top = 0;
    }
    animation_stack[stack_top] = AnimationState{current_frame, first_frame, last_frame,
                                                loop_forever,  loops_left,  auto_animate_interval};
}

void KzSprite::pop_animation_stack()
{
    if (auto_destruct || stack_top == -1) {
        return;
    }
    --stack_top;
    if (stack_top == -1) {
        return;
    }
    const AnimationState& restored = animation_stack[stack_top];
    set_currentFrame(restored.frame);
    first_frame = restored.first_frame;
    last_frame = restored.last_frame;
    loop_forever = restored.loop_forever;
    loops_left = restored.loops_left;
    auto_animate_interval = restored.auto_animate_interval;
}

void KzSprite::clear_animation_stack()
{
    stack_top = -1;
}

// --- Per frame ----------------------------------------------------------------------------

void KzSprite::update_everything(int dx, int dy)
{
    auto_move();
    auto_animate();
    auto_accelerate();
    map_world_to_screen(dx, dy);
    draw();
}

void KzSprite::update_everything()
{
    update_everything(0, 0);
}

// --- Collision ------------------------------------------------------------------------------

bool KzSprite::bb_collision(KzSprite* other)
{
    if (other == nullptr || !is_visible() || !other->is_visible()) {
        return false;
    }
    return kz::boxes_meet(box_held_at_zero(*this), box_wrapped(*other));
}

bool KzSprite::bb_80_collision(KzSprite* other)
{
    if (other == nullptr || !is_visible() || !other->is_visible()) {
        return false;
    }
    // Moved inward on the wrapped values: an other sprite at a small negative
    // position keeps a correct inset edge as long as that edge is not below 0.
    const kz::Box mine = kz::inset(box_held_at_zero(*this), kz::wrap_to_unsigned(margin_x),
                                   kz::wrap_to_unsigned(margin_y));
    const kz::Box theirs = kz::inset(box_wrapped(*other), kz::wrap_to_unsigned(other->margin_x),
                                     kz::wrap_to_unsigned(other->margin_y));
    return kz::boxes_meet(mine, theirs);
}

bool KzSprite::pp_slow_collision(KzSprite* other)
{
    const std::optional<kz::Overlap> found = visible_overlap(*this, other);
    if (!found) {
        return false;
    }
    const kz::Overlap& overlap = *found;
    for (Uint32 row = 0; row < overlap.rows; ++row) {
        for (Uint32 column = 0; column < overlap.columns; ++column) {
            const Uint32 my_pixel = get_pixel_32(overlap.my_column + column, overlap.my_row + row);
            const Uint32 their_pixel =
                other->get_pixel_32(overlap.their_column + column, overlap.their_row + row);
            if (my_pixel != transparent_colour && their_pixel != other->transparent_colour) {
                return true;
            }
        }
    }
    return false;
}

bool KzSprite::pp_collision(KzSprite* other)
{
    const std::optional<kz::Overlap> found = visible_overlap(*this, other);
    if (!found) {
        return false;
    }
    const kz::Overlap& overlap = *found;
    SDL_Surface* my_frame = current_surface;
    SDL_Surface* their_frame = other->current_surface;
    if (my_frame == nullptr || their_frame == nullptr) {
        return false;  // a picture that did not load has no pixels to test
    }

    // Both frames are locked, even when the boxes only touch; a lock that
    // fails ends the test with both frames as they were.
    if (SDL_LockSurface(my_frame) != 0) {
        return false;
    }
    if (SDL_LockSurface(their_frame) != 0) {
        SDL_UnlockSurface(my_frame);
        return false;
    }
    // Locking a frame that has been drawn decodes its run-length encoding into
    // a fresh buffer, so the addresses are taken only now. A decode that ran
    // out of memory leaves the frame without pixels. Frames made for
    // different video modes can differ in pixel size; they are not compared.
    const int bytes = my_frame->format->BytesPerPixel;
    bool hit = false;
    if (overlap.columns != 0 && overlap.rows != 0 && my_frame->pixels != nullptr &&
        their_frame->pixels != nullptr && their_frame->format->BytesPerPixel == bytes) {
        hit = kz::opaque_in_both(
            pixel_rows(my_frame, overlap.my_column, overlap.my_row, transparent_colour),
            pixel_rows(their_frame, overlap.their_column, overlap.their_row,
                       other->transparent_colour),
            bytes, overlap.columns, overlap.rows);
    }
    SDL_UnlockSurface(my_frame);
    SDL_UnlockSurface(their_frame);
    return hit;
}

bool KzSprite::mask_collision(KzSprite* other)
{
    const std::optional<kz::Overlap> found = visible_overlap(*this, other);
    if (!found) {
        return false;
    }
    const kz::BitMask* mine = shown_mask();
    const kz::BitMask* theirs = other->shown_mask();
    // As in pp_collision, frames of different pixel sizes are not compared.
    if (mine == nullptr || theirs == nullptr || mine->bytes_per_pixel != theirs->bytes_per_pixel) {
        return false;
    }
    return kz::masks_meet(*mine, *theirs, *found);
}

bool KzSprite::mask_collision_at(KzSprite* other, int& column, int& row)
{
    const std::optional<kz::Overlap> found = visible_overlap(*this, other);
    if (!found) {
        return false;
    }
    const kz::BitMask* mine = shown_mask();
    const kz::BitMask* theirs = other->shown_mask();
    if (mine == nullptr || theirs == nullptr || mine->bytes_per_pixel != theirs->bytes_per_pixel) {
        return false;
    }
    Uint32 hit_column = 0;
    Uint32 hit_row = 0;
    if (!kz::first_meeting(*mine, *theirs, *found, hit_column, hit_row)) {
        return false;
    }
    // Inside this sprite's frame, whose sides are below 2^31.
    column = static_cast<int>(hit_column);
    row = static_cast<int>(hit_row);
    return true;
}

Uint32 KzSprite::mask_collision_count(KzSprite* other)
{
    const std::optional<kz::Overlap> found = visible_overlap(*this, other);
    if (!found) {
        return 0;
    }
    const kz::BitMask* mine = shown_mask();
    const kz::BitMask* theirs = other->shown_mask();
    if (mine == nullptr || theirs == nullptr || mine->bytes_per_pixel != theirs->bytes_per_pixel) {
        return 0;
    }
    const Uint64 count = kz::meeting_count(*mine, *theirs, *found);
    return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<Uint32>(count);
}

Uint32 KzSprite::get_pixel_32(unsigned int column, unsigned int row)
{
    SDL_Surface* frame = current_surface;
    if (frame == nullptr || frame->format->BytesPerPixel != 4) {
        return transparent_colour;
    }
    if (SDL_LockSurface(frame) != 0) {
        return transparent_colour;
    }
    Uint32 value = transparent_colour;
    if (frame->pixels != nullptr) {
        value = kz::read_pixel(static_cast<const Uint8*>(frame->pixels) +
                                   std::size_t(row) * frame->pitch + std::size_t(column) * 4,
                               4);
    }
    SDL_UnlockSurface(frame);
    return value;
}

// --- Hooks ----------------------------------------------------------------------------------

void KzSprite::movement_callback()
{
}

void KzSprite::animation_callback()
{
}

void KzSprite::acceleration_callback()
{
}
