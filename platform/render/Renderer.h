#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/render/Color.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Viewport.h"

namespace bh {

class SdlWindow;
class World;

/// What a frame drew, and what the renderer holds for the frames to come.
struct RenderStats {
    int draw_calls = 0;        // sprites, polygons and texts
    int texture_switches = 0;  // draws that sample another texture than the draw before them
    int texts_kept = 0;        // texts held rendered
    int texts_rendered = 0;    // texts rendered since the renderer was made
    int atlas_pages = 0;       // pages the pictures are packed on
    int own_textures = 0;      // pictures too large for a page, and bitmaps
};

/// Draws a world's frame: every active sprite renderer (by sorting layer, then order), the line
/// renderers over them, then the overlays (the UI canvases). In a window, pictures are packed on
/// shared atlas pages; the frame's draws are issued grouped by texture wherever the grouping leaves
/// the picture unchanged. The window backend and the offscreen backend share all of this code; only
/// the target differs.
class Renderer {
  public:
    /// A software renderer on a 1280x720 surface, made when the first frame is drawn; needs no
    /// display.
    static Result<std::shared_ptr<Renderer>> offscreen();
    /// Draws with the window's accelerated renderer, letterboxed to 16:9 in its drawable size.
    static Result<std::shared_ptr<Renderer>> for_window(SdlWindow& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Makes the renderer a world service that draws in the frame's draw phase (as "renderer").
    static Renderer& install(World& world, std::shared_ptr<Renderer> renderer);

    /// Draws one frame of the world (and presents it, in a window).
    void draw(World& world);
    /// Drawn after the world, in the order added, inside the same frame.
    void add_overlay(std::function<void(World&, DrawContext&)> overlay);

    Color clear_color = Color::rgb8(196, 226, 240);
    /// Where the reference screen lands in the drawable, for mapping window pixels to reference pixels.
    Viewport viewport() const;
    /// The world size of a sprite at scale 1 (its pixels over its pixels per unit).
    Vec2 sprite_world_size(const Sprite& sprite);

    // --- screenshots ----------------------------------------------------------------------------
    /// Writes the last drawn frame as a 1280x720 PNG. In a window this needs `keep_last_frame`.
    Status save_png(const std::string& path);
    /// Writes the next drawn frame to `path`.
    void request_screenshot(std::string path);
    /// Writes the frame drawn when the world's frame count is `frame` to `path`; repeatable.
    void screenshot_at(uint64_t frame, std::string path);
    /// A window's back buffer is gone after presenting: keep a copy of each frame for `save_png`.
    void keep_last_frame(bool keep);
    /// One pixel of the last frame in reference pixels, RGBA bytes (offscreen, or a kept window frame).
    std::array<uint8_t, 4> read_pixel(int x, int y);

    /// Clears the target and copies the sprite `count` times at `size` reference pixels, unturned,
    /// untinted and unsorted: the floor that benchmarks hold a frame's draw against. Presents nothing.
    void draw_plain_copies(const Sprite& sprite, int count, Vec2 size);
    /// The same floor for a recorded frame: one plain copy of the sprite, at one raster size, into
    /// each of `rects` (reference pixels). In a window it presents, as a frame does.
    void draw_plain_copies(const Sprite& sprite, const std::vector<Rect>& rects);

    /// Draws issued in the last frame (sprites, polygons and texts), for benchmarks and tests.
    int last_draw_calls() const;
    /// What the last frame drew and what the renderer keeps, for benchmarks and tests.
    RenderStats last_stats() const;
    /// Whether pictures are packed on atlas pages: on in a window, off offscreen, where the
    /// software renderer gains nothing by it. Applies to the pictures rasterised from then on.
    void pack_pictures(bool on);
    /// Keeps, from the next frame on, the rectangle every draw covers (reference pixels, unturned).
    void record_draws(bool on);
    const std::vector<Rect>& last_draw_rects() const;

    /// How wide `text` is on one line at `font_size` reference pixels, in reference pixels, in the
    /// face texts are drawn in: a text in a box at least this wide stays on one line. Negative
    /// when no font can be opened.
    float text_width(std::string_view text, float font_size);

  private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// A screenshot request: the frame to write and where.
struct FrameFile {
    uint64_t frame = 0;
    std::string path;
};
/// Parses a `FRAME:FILE` screenshot request; a bad value fails with a reason naming it.
Result<FrameFile> parse_frame_file(std::string_view arg);

}  // namespace bh
