/*
 * Looks the sound manager up on each click, so callers hold no reference to it.
 */
#include "ui/widgets/UiSounds.h"

#include "common/sound/SoundManager.h"

namespace Kestrim::Pazzim::UI::Widgets {

void PlayClick() {
    if (Sound::Managers::SoundManager* sound = Sound::Managers::SoundManager::instance())
        sound->PlaySFX(ClickSound);
}

} // namespace Kestrim::Pazzim::UI::Widgets
