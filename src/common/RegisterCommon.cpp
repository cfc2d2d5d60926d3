/*
 * Hands the engine two kinds of entry: component types under a name, and labelled callbacks that
 * put process-wide state back to its start values. The callbacks capture nothing and touch only
 * static state, so they depend on no object being alive when they run.
 */
#include "common/RegisterCommon.h"

#include "common/Constants.h"
#include "common/MainFlags.h"
#include "common/localization/LocalizationManager.h"
#include "common/localization/LocalizedText.h"
#include "common/remoteconfig/IRemoteConfig.h"
#include "common/remoteconfig/RemoteConfigUtil.h"
#include "common/sound/SoundManager.h"
#include "common/thirdparty/CrashReporting.h"
#include "common/thirdparty/ThirdPartyFlags.h"
#include "common/utils/CoroutineManager.h"
#include "common/utils/DebugUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/resources/Template.h"

namespace Kestrim::Pazzim {

void RegisterCommon() {
    using Engine::ComponentRegistry::Add;
    Add<Sound::Managers::SoundManager>("SoundManager");
    Add<Tamrook::Localization::LocalizationManager>("LocalizationManager");
    Add<Utils::CoroutineManager>("CoroutineManager");
    Add<Tamrook::Localization::LocalizedText>("LocalizedText");

    using Engine::ProcessState::Add;
    // Both using declarations are in force from here, so Add is an overload set; a call with a
    // label and a callable, and no type argument, picks the process-state one. The flag can change
    // at run time, hence the separate constant to restore it from.
    Add("Constants.DEBUG_BUILD", [] { Constants::DEBUG_BUILD = Constants::DEBUG_BUILD_DEFAULT; });
    // Reset assigns to the one Values object, so the reference members of MainFlags stay bound and
    // read the start values at once.
    Add("Main flags (IsIPad, IsWinAnimation, ShowRateUpPlace, DebugPreset)", [] { MainFlags::Reset(); });
    Add("ThirdPartyManager flags and InstallDate", [] { Tamrook::ThirdParty::ThirdPartyFlags::Reset(); });
    Add("RemoteConfigUtil fetch times and texts", [] {
        RemoteConfigUtil::DebugStartRCLoadingTime = RemoteConfigUtil::DebugFinishRCLoadingTime = {};
        RemoteConfigUtil::FetchStatus.clear();
        RemoteConfigUtil::ConfigDump.clear();
        RemoteConfigUtil::LastPushMessage.clear();
    });
    Add("remote configuration service and its address",
        [] { Tamrook::ThirdParty::RemoteConfig::SetAddress(""); });
    Add("crash reporter (the local one)", [] { Tamrook::ThirdParty::CrashReporting::SetReporter(nullptr); });
    Add("DebugUtils switches", [] { Utils::DebugUtils::Reset(); });
    // A localization manager that already holds a table shares its ownership, so that table stays
    // alive for it after this reset.
    Add("string tables", [] { Tamrook::Localization::StringTableService::Reset(); });
}

} // namespace Kestrim::Pazzim
