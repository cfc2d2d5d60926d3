/*
 * Looks the sound manager up on each call and hands it the effect's name.
 */
#include "ui/popups/PopupSounds.h"

#include "common/sound/SoundManager.h"

namespace Kestrim::Pazzim::UI {

void PlaySound(const char* name) {
    if (auto* sound = Sound::Managers::SoundManager::instance()) sound->PlaySFX(name);
}

} // namespace Kestrim::Pazzim::UI
