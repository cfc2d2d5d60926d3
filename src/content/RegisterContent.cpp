/*
 * Hands the engine the content layer's component types, the catalog's driver commands and two
 * callbacks that write start values into static state.
 */
#include "content/RegisterContent.h"

#include "content/UrlGenerator.h"
#include "content/catalog/CatalogCommands.h"
#include "content/catalog/PuzzlesManager.h"
#include "content/images/ImageLoader.h"
#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim {

void RegisterContent() {
    using Core::Managers::ImageLoader;
    Engine::ComponentRegistry::Add<ImageLoader>("ImageLoader");
    Engine::ComponentRegistry::Add<Core::Managers::PuzzlesManager>("PuzzlesManager");
    Data::RegisterCatalogCommands();

    Engine::ProcessState::Add("UrlGenerator base address (the bundled content)",
                              [] { Support::UrlGenerator::SetBaseUrl(""); });
    // Writes static members only, so it needs no live ImageLoader. The label comes from
    // DefaultInfo, which keeps its start text in one place.
    Engine::ProcessState::Add("ImageLoader cache folder and place label", [] {
        ImageLoader::CacheDirectory.clear();
        ImageLoader::Info = ImageLoader::DefaultInfo;
    });
}

} // namespace Kestrim::Pazzim
