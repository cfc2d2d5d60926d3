#pragma once
// Draws a DrawList on a back end's Device. Textures are uploaded once and again whenever their
// pixels change (Texture2D::revision). Mask layers are drawn off screen, shown through their mask
// and reused while their content stays the same.
//
// The static layer: the longest run of commands from the start of the frame that is the same as
// in the frame before (same textures and content revisions, clips, vertices), and then the leading quads
// of the next command that are the same, is drawn once, over the clear colour, into a screen-sized
// target; later frames copy that target and draw only the rest. It
// is opaque (it starts with the clear), so copying it is exact, and it is rebuilt as soon as any
// of its commands changes. Commands outside the screen or their clip, fully transparent ones and
// ones hidden under opaque content drawn later (Occlusion) are skipped. Memory is kept from frame
// to frame.
// Textures go to the device through DeviceTextures.
#include "engine/render/Device.h"
#include "engine/render/DeviceTextures.h"
#include "engine/render/DrawList.h"
#include "engine/render/Occlusion.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::Render {

class Renderer {
public:
    explicit Renderer(Device& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the list over a cleared target of the device's output size; scale is screen pixels
    // per canvas unit.
    void Draw(const DrawList& list, float scale, Color clearColor);
    // Reads the screen as RGBA32, first row at the top (the layout of Texture2D and PNG encoding).
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);
    // Draws the list and saves the result as a PNG.
    bool SavePng(const DrawList& list, float scale, Color clearColor, const std::string& path);

    size_t cachedTextureCount() const { return textures_.size(); }
    int drawCallsLastFrame() const { return drawCalls_; }

    // What the last Draw of any renderer did, for tests and benchmarks.
    struct FrameStats {
        int commands = 0;          // commands in the list
        int fromStatic = 0;        // of them, shown by copying the static layer
        int fromStaticIndices = 0; // and the leading indices of the next one shown that way
        int culled = 0;            // skipped: nothing of them could be seen
        int occluded = 0;          // skipped: hidden under opaque content drawn after them
        bool staticRebuilt = false;
    };
    static const FrameStats& lastFrame();
    // Switches the static layer off (every frame drawn in full) or on; on by default.
    static void SetStaticLayerEnabled(bool enabled);
    // Switches skipping hidden content off or on; on by default.
    static void SetOcclusionCullingEnabled(bool enabled);

private:
    // A leading part of a list: whole commands, then the first indices (whole quads) of the next.
    struct Prefix {
        size_t commands = 0;
        int indices = 0;
        auto operator<=>(const Prefix&) const = default;
    };
    // What a run of commands drew: enough to tell exactly whether a later list draws the same.
    struct Snapshot {
        struct Command {
            const Texture2D* texture;
            uint64_t revision; // the content revision
            std::optional<Rect> clip;
            int indexCount, vertexEnd;
        };
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        float scale = 0;
        int width = 0, height = 0;
        Color32 clear;
        int partial = 0; // the last command holds only its first `partial` indices (0: all of them)
        void Take(const DrawList& list, Prefix prefix, float scale, int width, int height, Color32 clear);
        Prefix Held() const { return {commands.size() - (partial > 0 ? 1 : 0), partial}; }
        // How much of the list, from its start (up to `limit` commands), draws what this snapshot drew.
        Prefix Match(const DrawList& list, size_t limit, float scale, int width, int height,
                     Color32 clear) const;
        // How many leading indices of command i, whole quads, draw what this snapshot's did.
        int MatchQuads(const DrawList& list, size_t i) const;
    };
    struct CachedLayer {
        DeviceTexture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t hash = 0;
        bool used = false;
    };

    // Draws indices [from, to) of the command.
    void DrawCommands(const DrawList& list, const DrawCommand& cmd, DeviceTexture* texture, int from, int to);
    // Draws commands [begin, end) of a layer, leaving out the first `skip` indices of the first and
    // adding the first `tail` indices of command `end`; a command hidden by one before `hiders` is
    // skipped.
    void DrawRange(const DrawList& list, size_t begin, size_t end, int layer, Vector2 offset, size_t hiders,
                   int skip = 0, int tail = 0);
    size_t DrawLayer(const DrawList& list, size_t begin, int layer, Vector2 parentOffset);
    void ComposeMask(const DrawList& list, const MaskLayer& layer, int x0, int y0, int w, int h,
                     std::vector<uint8_t>& rgba);
    void MapVertices(const DrawList& list, Vector2 offset);
    void SetClip(const DrawCommand& cmd, Vector2 offset);
    void SetTarget(DeviceTexture* target);
    void DrawTexturedRect(DeviceTexture* texture, const IntRect& screenRect,
                          BlendMode blend = BlendMode::Blend);
    uint64_t LayerHash(const DrawList& list, size_t begin, size_t end) const;
    bool InLayer(const DrawList& list, int commandLayer, int layer) const;
    void SweepCaches();
    // Brings the static layer up to date; returns how much of the list it shows.
    Prefix UpdateStaticLayer(const DrawList& list, Color32 clear);
    bool Culled(const DrawList& list, const DrawCommand& cmd, Vector2 offset) const;

    Device& device_;
    DeviceTexture* target_ = nullptr; // where drawing goes now (null: the screen)
    float scale_ = 1;
    int screenW_ = 0, screenH_ = 0;
    std::vector<Vertex> mapped_;
    Vector2 mappedOffset_{-1e9f, -1e9f};
    DeviceTextures textures_;
    std::unordered_map<int, CachedLayer> layerCache_;
    Occlusion occlusion_;
    bool occlusionFound_ = false; // occlusion_ holds this frame's list
    int drawCalls_ = 0;
    Snapshot previous_;      // the last frame, up to where a static layer could reach
    Snapshot staticContent_; // what the static layer holds
    DeviceTexture* staticLayer_ = nullptr;
    bool staticUnavailable_ = false; // the device could not make the target: frames are drawn in full
    bool maskFallbackWarned_ = false;
    std::vector<uint8_t> maskPixels_; // a mask texture's pixels read back for composing
};

} // namespace Engine::Render
