#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/AtlasPacker.h"
#include "platform/render/Camera.h"
#include "platform/render/FontFinder.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SdlWindow.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextureBatcher.h"

namespace bh {

namespace {

constexpr int kMaxRaster = 2048;
constexpr int kAtlasPage = 2048;
constexpr int kAtlasBorder = 1;
constexpr int kLargestPacked = 512;       // larger rasters (backgrounds) keep a texture of their own
constexpr uint64_t kTextKeepFrames = 60;  // a text unseen this long gives its texture back
constexpr size_t kKnownSprites = 4096;    // sprite addresses remembered before starting afresh
// Backends round a drawn rectangle outwards to whole pixels, and a turned one's bounds by a little
// more: a draw's box is widened by this before the batcher decides what it touches.
constexpr float kBoxMargin = 2;

bool ends_with_svg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Rasters come in steps of about 1.4x, so a sprite that grows slowly is not re-rasterised every frame.
int raster_bucket(float longest_side) {
    int b = 16;
    while (b < longest_side && b < kMaxRaster) b = b * 3 / 2 + (b % 2);
    return std::min(b, kMaxRaster);
}

// The sizes an animated text is rendered at: whole pixels up to 32, then steps of at most a
// sixteenth of the size.
float text_step(float size) {
    float step = 1;
    for (float top = 32; size > top && top < 512; top *= 2) step *= 2;
    return std::max(1.0f, std::ceil((size - 0.01f) / step) * step);
}

SDL_Color sdl_color(Color c) {
    return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
}

/// Where a picture lies: a whole texture of its own, or its cell on an atlas page.
struct Raster {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    int tw = 0, th = 0;  // the texture's size, for mapping a polygon's texture coordinates
};

struct SpriteEntry {
    bool failed = false;
    bool svg = false;
    int w = 0, h = 0;               // the picture's own size
    std::vector<char> bytes;        // an SVG's source, rasterised at each size it is drawn at
    SDL_Surface* bitmap = nullptr;  // a bitmap until it is first drawn
    std::map<int, Raster> rasters;  // by longest side; bitmaps keep one at key 0
};

struct TextEntry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t last_used = 0;
};

/// One draw of the frame, kept until the frame is issued in batches.
struct DrawCmd {
    SDL_Texture* texture = nullptr;  // null: flat
    SDL_Rect src{};
    SDL_FRect dst{};
    SDL_FPoint center{};
    double angle = 0;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};
    int first_vertex = 0, vertices = 0, first_index = 0, indices = 0;  // a polygon when vertices > 0
};

}  // namespace

struct DrawContext::Impl {
    SDL_Renderer* r = nullptr;
    Viewport vp;
    uint64_t frame = 0;
    std::unordered_map<std::string, SpriteEntry> sprites;
    std::unordered_map<const Sprite*, std::pair<const std::string*, SpriteEntry*>> by_sprite;
    SDL_Texture* placeholder = nullptr;
    std::map<int, TTF_Font*> fonts;
    bool font_missing_logged = false;
    std::unordered_map<std::string, TextEntry> texts;
    std::string text_key;

    // A GPU pays for every change of texture, so a window packs pictures on shared pages; the
    // software renderer pays nothing for a change and more for copying part of a texture (its
    // turned copies then take an extra pass), so offscreen each raster keeps a texture of its own.
    bool packing = false;
    AtlasPacker packer{kAtlasPage, kAtlasBorder};
    std::vector<SDL_Texture*> pages;
    Uint32 page_format = SDL_PIXELFORMAT_UNKNOWN;
    std::vector<SDL_Texture*> own;  // rasters and bitmaps with a texture of their own

    std::vector<DrawCmd> cmds;
    std::vector<BatchItem> boxes;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    TextureBatcher batcher;
    RenderStats stats;
    int texts_rendered = 0;
    bool recording = false;
    std::vector<Rect> rects;  // when recording: what each draw of the frame covered

    ~Impl() {
        for (SDL_Texture* t : pages) SDL_DestroyTexture(t);
        for (SDL_Texture* t : own) SDL_DestroyTexture(t);
        for (auto& [path, e] : sprites)
            if (e.bitmap) SDL_FreeSurface(e.bitmap);
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
        for (auto& [k, f] : fonts) TTF_CloseFont(f);
        if (placeholder) SDL_DestroyTexture(placeholder);
    }

    SpriteEntry& entry(const Sprite& s) {
        // Most frames ask for the same few sprites hundreds of times: find them by address, and
        // by path only when the address is new or now holds another picture.
        auto known = by_sprite.find(&s);
        if (known != by_sprite.end() && *known->second.first == s.path) return *known->second.second;
        auto [it, fresh] = sprites.try_emplace(s.path);
        if (fresh) load(s.path, it->second);
        if (by_sprite.size() > kKnownSprites) by_sprite.clear();  // sprites come and go with objects
        by_sprite[&s] = {&it->first, &it->second};
        return it->second;
    }

    // Reads the file and learns the picture's size: an SVG from its header where it says it
    // plainly (decoding a picture only to measure it costs as much as drawing it), else by decoding.
    void load(const std::string& path, SpriteEntry& e) {
        auto fail = [&](const std::string& why) {
            e.failed = true;
            log_line("render: cannot load sprite '" + path + "': " + why + "; drawing a placeholder");
        };
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        if (!rw) return fail(SDL_GetError());
        Sint64 size = SDL_RWsize(rw);
        e.bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        size_t got = e.bytes.empty() ? 0 : SDL_RWread(rw, e.bytes.data(), 1, e.bytes.size());
        SDL_RWclose(rw);
        if (e.bytes.empty() || got != e.bytes.size()) return fail("the file is empty or could not be read");
        e.svg = ends_with_svg(path);
        if (e.svg) {
            if (auto declared = svg_declared_size({e.bytes.data(), e.bytes.size()})) {
                e.w = declared->w;
                e.h = declared->h;
                return;
            }
        }
        SDL_RWops* src = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
        SDL_Surface* surf = e.svg ? IMG_LoadSVG_RW(src) : IMG_Load_RW(src, 0);
        SDL_RWclose(src);
        if (!surf || surf->w <= 0 || surf->h <= 0) {
            if (surf) SDL_FreeSurface(surf);
            return fail(IMG_GetError());
        }
        e.w = surf->w;
        e.h = surf->h;
        if (e.svg) {
            SDL_FreeSurface(surf);
        } else {
            e.bitmap = surf;
            e.bytes.clear();
        }
    }

    SDL_Texture* placeholder_texture() {
        if (placeholder) return placeholder;
        // A magenta and black checker: plainly not art, so a missing file is seen at once.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<Uint32*>(s->pixels);
        Uint32 pink = SDL_MapRGBA(s->format, 255, 0, 200, 255),
               dark = SDL_MapRGBA(s->format, 20, 20, 20, 255);
        px[0] = pink;
        px[1] = dark;
        px[s->pitch / 4] = dark;
        px[s->pitch / 4 + 1] = pink;
        placeholder = SDL_CreateTextureFromSurface(r, s);
        SDL_SetTextureScaleMode(placeholder, SDL_ScaleModeNearest);
        SDL_FreeSurface(s);
        return placeholder;
    }

    Raster whole(SDL_Texture* t, int w, int h) { return {t, {0, 0, w, h}, w, h}; }

    // A texture of its own for a surface, as the renderer would choose it.
    Raster own_texture(SDL_Surface* surf) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, surf);
        if (!t) return {};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        own.push_back(t);
        return whole(t, surf->w, surf->h);
    }

    // The format a texture made from this surface would have, so packed pictures blend exactly
    // as pictures with their own textures did.
    Uint32 format_for(const SDL_Surface* surf) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r, &info);
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == surf->format->format) return surf->format->format;
        return SDL_PIXELFORMAT_ARGB8888;
    }

    // Packs a raster on an atlas page, with its clear border; a texture of its own if it cannot be.
    Raster pack(SDL_Surface* surf) {
        if (!packing || std::max(surf->w, surf->h) > kLargestPacked) return own_texture(surf);
        if (page_format == SDL_PIXELFORMAT_UNKNOWN) page_format = format_for(surf);
        auto at = packer.place(surf->w, surf->h);
        if (!at) return own_texture(surf);
        while (static_cast<int>(pages.size()) <= at->page) {
            SDL_Texture* page =
                SDL_CreateTexture(r, page_format, SDL_TEXTUREACCESS_STATIC, kAtlasPage, kAtlasPage);
            if (!page) return own_texture(surf);
            SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
            pages.push_back(page);
        }
        const int b = kAtlasBorder;
        SDL_Surface* cell =
            SDL_CreateRGBSurfaceWithFormat(0, surf->w + 2 * b, surf->h + 2 * b, 32, page_format);
        if (!cell) return own_texture(surf);
        SDL_SetSurfaceBlendMode(surf, SDL_BLENDMODE_NONE);
        SDL_Rect inside{b, b, surf->w, surf->h};
        SDL_BlitSurface(surf, nullptr, cell, &inside);
        SDL_Rect area{at->x - b, at->y - b, cell->w, cell->h};
        const bool copied = SDL_UpdateTexture(pages[at->page], &area, cell->pixels, cell->pitch) == 0;
        SDL_FreeSurface(cell);
        if (!copied) return own_texture(surf);  // the cell stays empty; nothing else lies in it
        return {pages[at->page], {at->x, at->y, surf->w, surf->h}, kAtlasPage, kAtlasPage};
    }

    // The sprite's picture rasterised for drawing `w` x `h` drawable pixels.
    Raster texture(const Sprite& s, float w, float h) {
        SpriteEntry& e = entry(s);
        if (e.failed) return whole(placeholder_texture(), 2, 2);
        if (!e.svg) {
            if (e.bitmap) {
                e.rasters[0] = own_texture(e.bitmap);
                SDL_FreeSurface(std::exchange(e.bitmap, nullptr));
            }
            return e.rasters[0].texture ? e.rasters[0] : whole(placeholder_texture(), 2, 2);
        }
        int bucket = raster_bucket(std::max(std::fabs(w), std::fabs(h)));
        auto it = e.rasters.find(bucket);
        if (it != e.rasters.end()) return it->second;
        float k = static_cast<float>(bucket) / std::max(e.w, e.h);
        int rw = std::max(1, static_cast<int>(std::lround(e.w * k)));
        int rh = std::max(1, static_cast<int>(std::lround(e.h * k)));
        // The SVG loaders take no ownership of the stream; close it here or it leaks every raster.
        SDL_RWops* src = SDL_RWFromConstMem(e.bytes.data(), static_cast<int>(e.bytes.size()));
        SDL_Surface* surf = IMG_LoadSizedSVG_RW(src, rw, rh);
        SDL_RWclose(src);
        Raster out = surf ? pack(surf) : Raster{};
        if (surf) SDL_FreeSurface(surf);
        if (!out.texture) return whole(placeholder_texture(), 2, 2);
        e.rasters[bucket] = out;
        return out;
    }

    Vec2 pixels(const Sprite& s) {
        SpriteEntry& e = entry(s);
        if (e.failed) return {s.pixels_per_unit, s.pixels_per_unit};  // one world unit square
        return {static_cast<float>(e.w), static_cast<float>(e.h)};
    }

    TTF_Font* font(int px) {
        auto it = fonts.find(px);
        if (it != fonts.end()) return it->second;
        const std::string& path = hangul_font_path();
        TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
        if (!f && !font_missing_logged) {
            font_missing_logged = true;
            log_line(path.empty() ? "render: no Hangul-capable font was shipped or found through fontconfig; "
                                    "texts are not drawn"
                                  : "render: cannot open font '" + path + "': " + TTF_GetError());
        }
        if (f) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
        fonts[px] = f;
        return f;
    }

    // Keeps a draw for the frame's batches. `box` is what it may touch, in drawable pixels.
    void push(const DrawCmd& c, float x0, float y0, float x1, float y1) {
        cmds.push_back(c);
        boxes.push_back({c.texture, x0 - kBoxMargin, y0 - kBoxMargin, x1 + kBoxMargin, y1 + kBoxMargin});
        ++stats.draw_calls;
        if (recording)
            rects.push_back(
                {(x0 - vp.x) / vp.scale, (y0 - vp.y) / vp.scale, (x1 - x0) / vp.scale, (y1 - y0) / vp.scale});
    }

    // Issues the frame's draws, grouped by texture where that leaves the picture as it was.
    void issue() {
        SDL_Texture* last = nullptr;
        for (uint32_t i : batcher.order(boxes)) {
            const DrawCmd& c = cmds[i];
            if (stats.texture_switches == 0 || c.texture != last) ++stats.texture_switches;
            last = c.texture;
            if (c.vertices > 0) {
                if (c.texture) {
                    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                    SDL_SetTextureAlphaMod(c.texture, 255);
                }
                SDL_RenderGeometry(r, c.texture, verts.data() + c.first_vertex, c.vertices,
                                   idx.data() + c.first_index, c.indices);
                continue;
            }
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyExF(r, c.texture, &c.src, &c.dst, c.angle, &c.center, c.flip);
        }
        cmds.clear();
        boxes.clear();
        verts.clear();
        idx.clear();
    }

    void drop_stale_texts() {
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.last_used > kTextKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// --- DrawContext ---------------------------------------------------------------------------------

const Viewport& DrawContext::viewport() const {
    return impl_->vp;
}

Vec2 DrawContext::sprite_pixels(const Sprite& s) {
    return impl_->pixels(s);
}

void DrawContext::sprite(const Sprite* s, Rect dest, float angle_cw, Vec2 pivot, Color color, bool flip_x,
                         bool flip_y) {
    const Viewport& vp = impl_->vp;
    if (!s) {
        // A flat rectangle: two triangles, so it can turn like a sprite.
        Vec2 o{dest.x + pivot.x, dest.y + pivot.y};
        std::vector<DrawVertex> fan;
        for (Vec2 c : {Vec2{dest.x, dest.y}, Vec2{dest.x + dest.w, dest.y},
                       Vec2{dest.x + dest.w, dest.y + dest.h}, Vec2{dest.x, dest.y + dest.h}})
            fan.push_back({o + rotate_deg(c - o, -angle_cw), {}});
        polygon(nullptr, fan, color);
        return;
    }
    DrawCmd c;
    c.dst = {vp.x + dest.x * vp.scale, vp.y + dest.y * vp.scale, dest.w * vp.scale, dest.h * vp.scale};
    c.center = {pivot.x * vp.scale, pivot.y * vp.scale};
    Raster raster = impl_->texture(*s, c.dst.w, c.dst.h);
    c.texture = raster.texture;
    c.src = raster.src;
    c.angle = angle_cw;
    c.flip =
        static_cast<SDL_RendererFlip>((flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0));
    c.color = sdl_color(color);
    // The turned rectangle's corners bound what it touches.
    Vec2 o{c.dst.x + c.center.x, c.dst.y + c.center.y};
    float x0 = c.dst.x, y0 = c.dst.y, x1 = c.dst.x + c.dst.w, y1 = c.dst.y + c.dst.h;
    if (angle_cw != 0) {
        const float rad = angle_cw * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        float bx0 = o.x, by0 = o.y, bx1 = o.x, by1 = o.y;
        for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
            const Vec2 d = corner - o;
            const Vec2 p{o.x + d.x * cs - d.y * sn, o.y + d.x * sn + d.y * cs};
            bx0 = std::min(bx0, p.x);
            by0 = std::min(by0, p.y);
            bx1 = std::max(bx1, p.x);
            by1 = std::max(by1, p.y);
        }
        x0 = bx0, y0 = by0, x1 = bx1, y1 = by1;
    }
    impl_->push(c, x0, y0, x1, y1);
}

void DrawContext::polygon(const Sprite* s, const std::vector<DrawVertex>& fan, Color color) {
    if (fan.size() < 3) return;
    Impl& m = *impl_;
    const Viewport& vp = m.vp;
    SDL_Color c = sdl_color(color);
    float minx = fan[0].position.x, maxx = minx, miny = fan[0].position.y, maxy = miny;
    float minu = fan[0].uv.x, maxu = minu, minv = fan[0].uv.y, maxv = minv;
    for (const DrawVertex& v : fan) {
        minx = std::min(minx, v.position.x);
        maxx = std::max(maxx, v.position.x);
        miny = std::min(miny, v.position.y);
        maxy = std::max(maxy, v.position.y);
        minu = std::min(minu, v.uv.x);
        maxu = std::max(maxu, v.uv.x);
        minv = std::min(minv, v.uv.y);
        maxv = std::max(maxv, v.uv.y);
    }
    // The raster is sized for the whole picture the polygon is a part of (a fill at a tenth is a
    // tenth of the full bar), so a filling bar keeps one sharp raster instead of a blur per step.
    const float whole_w = (maxx - minx) / std::max(maxu - minu, 1e-3f);
    const float whole_h = (maxy - miny) / std::max(maxv - minv, 1e-3f);
    Raster raster = s ? m.texture(*s, whole_w * vp.scale, whole_h * vp.scale) : Raster{};
    DrawCmd cmd;
    cmd.texture = raster.texture;
    cmd.first_vertex = static_cast<int>(m.verts.size());
    cmd.vertices = static_cast<int>(fan.size());
    cmd.first_index = static_cast<int>(m.idx.size());
    for (const DrawVertex& v : fan) {
        Vec2 p = vp.to_drawable(v.position);
        // The picture's corners, as the sprite knows them, mapped onto its cell.
        SDL_FPoint uv{v.uv.x, v.uv.y};
        if (raster.texture)
            uv = {(static_cast<float>(raster.src.x) + v.uv.x * static_cast<float>(raster.src.w)) /
                      static_cast<float>(raster.tw),
                  (static_cast<float>(raster.src.y) + v.uv.y * static_cast<float>(raster.src.h)) /
                      static_cast<float>(raster.th)};
        m.verts.push_back({{p.x, p.y}, c, uv});
    }
    for (int i = 1; i + 1 < cmd.vertices; ++i) m.idx.insert(m.idx.end(), {0, i, i + 1});
    cmd.indices = static_cast<int>(m.idx.size()) - cmd.first_index;
    Vec2 lo = vp.to_drawable({minx, miny}), hi = vp.to_drawable({maxx, maxy});
    m.push(cmd, lo.x, lo.y, hi.x, hi.y);
}

void DrawContext::text(std::string_view text, float font_size, Color color, Rect box, TextAnchor anchor,
                       bool resizing) {
    if (text.empty() || font_size <= 0) return;
    Impl& m = *impl_;
    const Viewport& vp = m.vp;
    // A resizing text is rendered at the size step at or above its size and drawn that much
    // smaller, filtered; its wrap box grows with it, so the lines break where they would at its
    // size. A text at rest is rendered at its own size and copied pixel for pixel.
    const float step = resizing ? text_step(font_size) : font_size;
    const float shrink = font_size / step;
    int px = std::clamp(static_cast<int>(std::lround(step * vp.scale)), 1, 512);
    int wrap = std::max(0, static_cast<int>(box.w * vp.scale / shrink));
    // A wrapped surface is as wide as the wrap box, so the lines' alignment inside it is what
    // places a left- or right-anchored text; it is part of the cached texture, as is the filtering.
    const int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const bool smooth = shrink != 1;
    std::string& key = m.text_key;
    key.clear();
    key.append(std::to_string(px)).append(":").append(std::to_string(wrap)).append(":");
    key.append(std::to_string(col)).append(smooth ? "s:" : ":").append(text);
    auto found = m.texts.find(key);
    if (found == m.texts.end()) found = m.texts.emplace(key, TextEntry{}).first;
    TextEntry& e = found->second;
    if (!e.texture) {
        TTF_Font* f = m.font(px);
        if (!f) return;
        TTF_SetFontWrappedAlign(f, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
        std::string s(text);
        SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrap));
        if (!surf) return;
        e.texture = SDL_CreateTextureFromSurface(m.r, surf);
        e.w = surf->w;
        e.h = surf->h;
        SDL_FreeSurface(surf);
        if (!e.texture) return;
        if (smooth) SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        ++m.texts_rendered;
    }
    e.last_used = m.frame;
    float bx = vp.x + box.x * vp.scale, by = vp.y + box.y * vp.scale;
    float bw = box.w * vp.scale, bh = box.h * vp.scale;
    float w = static_cast<float>(e.w) * shrink, h = static_cast<float>(e.h) * shrink;
    DrawCmd c;
    c.texture = e.texture;
    c.src = {0, 0, e.w, e.h};
    c.dst = {bx + (bw - w) * 0.5f * col, by + (bh - h) * 0.5f * row, w, h};
    c.color = sdl_color(color);
    m.push(c, c.dst.x, c.dst.y, c.dst.x + w, c.dst.y + h);
}

// --- Renderer ------------------------------------------------------------------------------------

struct Renderer::Impl {
    std::unique_ptr<DrawContext::Impl> ctx = std::make_unique<DrawContext::Impl>();
    // Offscreen, the surface and its renderer are made for the first frame drawn: a headless run
    // that draws nothing never pays for them.
    bool offscreen = false;
    bool offscreen_failed = false;
    SDL_Surface* target = nullptr;
    SDL_Renderer* owned = nullptr;  // a window owns its own
    SdlWindow* window = nullptr;
    std::vector<SpriteRenderer*> sprites;  // the frame's, kept to spare the allocations
    std::vector<LineRenderer*> lines;
    bool ttf_started = false;
    bool keep_last = false;
    SDL_Surface* kept = nullptr;  // the last window frame, 1280x720
    std::vector<std::function<void(World&, DrawContext&)>> overlays;
    std::string next_shot;
    std::multimap<uint64_t, std::string> shots_at;
    std::shared_ptr<Impl*> token = std::make_shared<Impl*>(this);  // lets a closing window find us, if alive

    ~Impl() {
        ctx.reset();  // its textures go before the renderer that made them
        if (kept) SDL_FreeSurface(kept);
        if (owned) SDL_DestroyRenderer(owned);
        if (target) SDL_FreeSurface(target);
        if (ttf_started) TTF_Quit();
    }

    Status start_ttf() {
        if (TTF_Init() != 0) return fail(std::string("cannot start font rendering: ") + TTF_GetError());
        ttf_started = true;
        return ok();
    }

    // The renderer to draw with: the window's, or the offscreen one, made on first use.
    SDL_Renderer* target_renderer() {
        if (ctx->r || !offscreen || offscreen_failed) return ctx->r;
        target = SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32,
                                                SDL_PIXELFORMAT_ARGB8888);
        if (target) owned = SDL_CreateSoftwareRenderer(target);
        if (!owned) {
            offscreen_failed = true;
            log_line(std::string("render: cannot create the offscreen renderer: ") + SDL_GetError() +
                     "; nothing is drawn");
            return nullptr;
        }
        ctx->r = owned;
        return owned;
    }

    // The frame in reference pixels as a 1280x720 surface; the caller frees it.
    SDL_Surface* capture() {
        if (target) return SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
        const Viewport& vp = ctx->vp;
        SDL_Surface* raw = SDL_CreateRGBSurfaceWithFormat(0, vp.w, vp.h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect area{vp.x, vp.y, vp.w, vp.h};
        if (!raw ||
            SDL_RenderReadPixels(ctx->r, &area, SDL_PIXELFORMAT_ARGB8888, raw->pixels, raw->pitch) != 0) {
            if (raw) SDL_FreeSurface(raw);
            return nullptr;
        }
        if (vp.w == kReferenceWidth && vp.h == kReferenceHeight) return raw;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kReferenceWidth, kReferenceHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
        SDL_BlitScaled(raw, nullptr, out, nullptr);
        SDL_FreeSurface(raw);
        return out;
    }

    void write_shot(SDL_Surface* frame, const std::string& path) {
        if (!frame || IMG_SavePNG(frame, path.c_str()) != 0)
            log_line("render: cannot write screenshot '" + path +
                     "': " + (frame ? IMG_GetError() : SDL_GetError()));
        else
            log_line("render: screenshot written to " + path);
    }
};

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

Result<std::shared_ptr<Renderer>> Renderer::offscreen() {
    // No video subsystem: the software renderer draws into a plain surface.
    if (SDL_Init(0) != 0) return fail(SDL_GetError());
    auto impl = std::make_unique<Impl>();
    if (auto started = impl->start_ttf(); !started) return fail(started.error);
    impl->offscreen = true;
    return std::shared_ptr<Renderer>(new Renderer(std::move(impl)));
}

Result<std::shared_ptr<Renderer>> Renderer::for_window(SdlWindow& window) {
    auto impl = std::make_unique<Impl>();
    if (auto started = impl->start_ttf(); !started) return fail(started.error);
    impl->window = &window;
    impl->ctx->r = window.sdl_renderer();
    impl->ctx->packing = true;
    window.add_close_listener([alive = std::weak_ptr<Impl*>(impl->token)] {
        auto self = alive.lock();
        if (!self) return;
        (*self)->ctx =
            std::make_unique<DrawContext::Impl>();  // textures go before the renderer that made them
        (*self)->window = nullptr;
    });
    if (!impl->ctx->r) return fail("the window has no renderer");
    return std::shared_ptr<Renderer>(new Renderer(std::move(impl)));
}

Renderer& Renderer::install(World& world, std::shared_ptr<Renderer> renderer) {
    Renderer& r = world.set_service(std::move(renderer));
    world.phases().add(FramePhase::Draw, "renderer", [&world, &r] { r.draw(world); });
    return r;
}

void Renderer::add_overlay(std::function<void(World&, DrawContext&)> overlay) {
    impl_->overlays.push_back(std::move(overlay));
}

Viewport Renderer::viewport() const {
    return impl_->window ? impl_->window->viewport() : Viewport{};
}

Vec2 Renderer::sprite_world_size(const Sprite& s) {
    Vec2 px = impl_->ctx->pixels(s);
    return px / (s.pixels_per_unit > 0 ? s.pixels_per_unit : 100.0f);
}

void Renderer::pack_pictures(bool on) {
    impl_->ctx->packing = on;
}

int Renderer::last_draw_calls() const {
    return impl_->ctx->stats.draw_calls;
}
RenderStats Renderer::last_stats() const {
    RenderStats s = impl_->ctx->stats;
    s.texts_kept = static_cast<int>(impl_->ctx->texts.size());
    s.texts_rendered = impl_->ctx->texts_rendered;
    s.atlas_pages = static_cast<int>(impl_->ctx->pages.size());
    s.own_textures = static_cast<int>(impl_->ctx->own.size());
    return s;
}
void Renderer::record_draws(bool on) {
    impl_->ctx->recording = on;
    impl_->ctx->rects.clear();
}
const std::vector<Rect>& Renderer::last_draw_rects() const {
    return impl_->ctx->rects;
}

float Renderer::text_width(std::string_view text, float font_size) {
    const float scale = impl_->ctx->vp.scale > 0 ? impl_->ctx->vp.scale : 1.0f;
    // The same pixel size as the drawing picks, so the measure is the width the text is wrapped at.
    const int px = std::clamp(static_cast<int>(std::lround(font_size * scale)), 1, 512);
    TTF_Font* f = impl_->ctx->font(px);
    if (!f) return -1;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h) != 0) return -1;
    return static_cast<float>(w) / scale;
}

namespace {

Camera* camera_of(World& world) {
    if (Camera* main = Camera::main(world)) return main;
    Camera* found = nullptr;
    world.for_each_object([&](GameObject& o) {
        if (found || !o.active_in_hierarchy()) return;
        if (auto* c = o.get_component<Camera>(); c && c->is_active_and_enabled()) found = c;
    });
    return found;
}

void draw_sprite(DrawContext& ctx, const Camera& cam, SpriteRenderer& sr) {
    const Sprite& s = *sr.sprite;
    Transform& t = sr.transform();
    Vec3 scale = t.lossy_scale();
    float ppu = s.pixels_per_unit > 0 ? s.pixels_per_unit : 100.0f;
    Vec2 px = ctx.sprite_pixels(s);
    float k = cam.pixels_per_unit() / ppu;
    float w = px.x * k * std::fabs(scale.x), h = px.y * k * std::fabs(scale.y);
    if (w <= 0 || h <= 0) return;
    Vec2 at = cam.world_to_drawn(t.position());
    Vec2 pivot{s.pivot.x * w, (1 - s.pivot.y) * h};
    bool fx = sr.flip_x != (scale.x < 0), fy = sr.flip_y != (scale.y < 0);
    if (fx) pivot.x = w - pivot.x;
    if (fy) pivot.y = h - pivot.y;
    // World angles turn counter-clockwise with y up; the screen turns clockwise with y down.
    ctx.sprite(&s, {at.x - pivot.x, at.y - pivot.y, w, h}, -t.rotation_degrees(), pivot, sr.color, fx, fy);
}

void draw_line(DrawContext& ctx, const Camera& cam, LineRenderer& lr) {
    Vec3 a = lr.points[0], b = lr.points[1];
    if (!lr.use_world_space) {
        a = lr.transform().transform_point(a);
        b = lr.transform().transform_point(b);
    }
    Vec2 pa = cam.world_to_drawn(a), pb = cam.world_to_drawn(b);
    Vec2 dir = (pb - pa).normalized();
    if (dir == Vec2{}) return;
    Vec2 n = Vec2{-dir.y, dir.x} * (lr.width * cam.pixels_per_unit() * 0.5f);
    ctx.polygon(nullptr, {{pa + n, {}}, {pb + n, {}}, {pb - n, {}}, {pa - n, {}}}, lr.color);
}

}  // namespace

void Renderer::draw(World& world) {
    Impl& m = *impl_;
    SDL_Renderer* r = m.target_renderer();
    if (!r) return;  // the window has closed, or there is nothing to draw on
    m.ctx->frame = world.time().frame_count();
    m.ctx->stats = {};
    m.ctx->rects.clear();
    if (m.window) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r, &w, &h);
        m.ctx->vp = letterbox(w, h);
    }
    const Viewport& vp = m.ctx->vp;
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect area{vp.x, vp.y, vp.w, vp.h};
    SDL_Color bg = sdl_color(clear_color);
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r, &area);
    SDL_RenderSetClipRect(r, &area);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    DrawContext ctx(*m.ctx);
    if (Camera* cam = camera_of(world)) {
        std::vector<SpriteRenderer*>& sprites = m.sprites;
        std::vector<LineRenderer*>& lines = m.lines;
        sprites.clear();
        lines.clear();
        world.for_each_object([&](GameObject& o) {
            if (!o.active_in_hierarchy()) return;
            // Both kinds are final, so an exact type test finds them at a fraction of a cast's cost.
            for (auto& c : o.components()) {
                if (auto* s = GameObject::as<SpriteRenderer>(c.get())) {
                    if (s->sprite && s->is_active_and_enabled()) sprites.push_back(s);
                } else if (auto* l = GameObject::as<LineRenderer>(c.get()); l && l->is_active_and_enabled()) {
                    lines.push_back(l);
                }
            }
        });
        std::stable_sort(sprites.begin(), sprites.end(), [](SpriteRenderer* a, SpriteRenderer* b) {
            return std::pair(a->sorting_layer, a->order_in_layer) <
                   std::pair(b->sorting_layer, b->order_in_layer);
        });
        for (SpriteRenderer* s : sprites) draw_sprite(ctx, *cam, *s);
        for (LineRenderer* l : lines) draw_line(ctx, *cam, *l);
    }
    for (auto& overlay : m.overlays) overlay(world, ctx);
    m.ctx->issue();
    if (!m.window) SDL_RenderFlush(r);

    auto due = m.shots_at.equal_range(m.ctx->frame);
    bool shoot = !m.next_shot.empty() || due.first != due.second;
    if (m.window && (m.keep_last || shoot)) {
        if (m.kept) SDL_FreeSurface(m.kept);
        m.kept = m.capture();
    }
    if (shoot) {
        SDL_Surface* frame = m.window ? m.kept : m.capture();
        if (!m.next_shot.empty()) m.write_shot(frame, std::exchange(m.next_shot, {}));
        for (auto it = due.first; it != due.second; ++it) m.write_shot(frame, it->second);
        m.shots_at.erase(due.first, due.second);
        if (!m.window && frame) SDL_FreeSurface(frame);
    }
    m.ctx->drop_stale_texts();
    if (m.window) SDL_RenderPresent(r);
}

void Renderer::draw_plain_copies(const Sprite& sprite, int count, Vec2 size) {
    SDL_Renderer* r = impl_->target_renderer();
    if (!r) return;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Raster t = impl_->ctx->texture(sprite, size.x, size.y);
    for (int i = 0; i < count; ++i) {
        SDL_FRect dst{static_cast<float>((i * 37) % 1200), static_cast<float>((i * 23) % 660), size.x,
                      size.y};
        SDL_RenderCopyF(r, t.texture, &t.src, &dst);
    }
    if (!impl_->window) SDL_RenderFlush(r);
}

void Renderer::draw_plain_copies(const Sprite& sprite, const std::vector<Rect>& rects) {
    SDL_Renderer* r = impl_->target_renderer();
    if (!r) return;
    const Viewport& vp = impl_->ctx->vp;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    Raster t = impl_->ctx->texture(sprite, 64 * vp.scale, 64 * vp.scale);
    for (const Rect& d : rects) {
        SDL_FRect dst{vp.x + d.x * vp.scale, vp.y + d.y * vp.scale, d.w * vp.scale, d.h * vp.scale};
        SDL_RenderCopyF(r, t.texture, &t.src, &dst);
    }
    if (impl_->window)
        SDL_RenderPresent(r);
    else
        SDL_RenderFlush(r);
}

Status Renderer::save_png(const std::string& path) {
    impl_->target_renderer();  // a frame never drawn is written blank
    SDL_Surface* frame = impl_->window ? impl_->kept : impl_->capture();
    if (!frame) return fail(impl_->window ? "no frame was kept (keep_last_frame is off)" : SDL_GetError());
    Status written =
        IMG_SavePNG(frame, path.c_str()) == 0 ? ok() : fail("cannot write '" + path + "': " + IMG_GetError());
    if (!impl_->window) SDL_FreeSurface(frame);
    return written;
}

void Renderer::request_screenshot(std::string path) {
    impl_->next_shot = std::move(path);
}
void Renderer::screenshot_at(uint64_t frame, std::string path) {
    impl_->shots_at.emplace(frame, std::move(path));
}
void Renderer::keep_last_frame(bool keep) {
    impl_->keep_last = keep;
}

std::array<uint8_t, 4> Renderer::read_pixel(int x, int y) {
    SDL_Surface* s = impl_->window ? impl_->kept : impl_->target;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {0, 0, 0, 0};
    SDL_LockSurface(s);
    Uint32 v =
        *reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    std::array<uint8_t, 4> out{};
    SDL_GetRGBA(v, s->format, &out[0], &out[1], &out[2], &out[3]);
    return out;
}

Result<FrameFile> parse_frame_file(std::string_view arg) {
    auto colon = arg.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return fail("'" + std::string(arg) + "' is not FRAME:FILE");
    FrameFile shot;
    std::string_view num = arg.substr(0, colon);
    auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), shot.frame);
    if (ec != std::errc() || end != num.data() + num.size())
        return fail("'" + std::string(num) + "' in '" + std::string(arg) + "' is not a frame number");
    shot.path = std::string(arg.substr(colon + 1));
    if (shot.path.empty()) return fail("'" + std::string(arg) + "' names no file");
    return shot;
}

}  // namespace bh
