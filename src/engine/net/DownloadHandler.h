#pragma once
// What a web request does with the body once it has arrived. Processing runs on a decode thread
// before the request reports done; the plain handler keeps the bytes only.
#include "engine/texture/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class WebRequest;

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    virtual bool needsProcessing() const { return false; }
    // Runs off the main thread on a successful body; returns an error text, empty on success.
    virtual std::string Process(const std::vector<uint8_t>&) { return {}; }
};

class DownloadHandlerTexture : public DownloadHandler {
public:
    explicit DownloadHandlerTexture(bool readable = true) : readable_(readable) {}
    bool needsProcessing() const override { return true; }
    std::string Process(const std::vector<uint8_t>& body) override;

    const TexturePtr& texture() const { return texture_; } // null until decoded
    // The decoded texture of a finished texture request; null when there is none.
    static TexturePtr GetContent(const WebRequest& request);

private:
    bool readable_;
    TexturePtr texture_;
};

} // namespace Engine
