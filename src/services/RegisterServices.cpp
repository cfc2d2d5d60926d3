#include "services/RegisterServices.h"

#include "engine/core/ProcessState.h"
#include "services/analytics/AnalyticsServices.h"
#include "services/analytics/AnalyticsUtil.h"

namespace Kestrim::Pazzim {

void RegisterServices() {
    using Tamrook::Analytics::AnalyticsUtil;
    Engine::ProcessState::Add("AnalyticsUtil.PrevTab, IsFirstSession and log marks", [] {
        AnalyticsUtil::PrevTab = "none";
        AnalyticsUtil::IsFirstSession = false;
        AnalyticsUtil::ResetLogMarks();
    });
    Engine::ProcessState::Add("analytics services (the local ones)", [] {
        Tamrook::Analytics::Services::SetPrimary(nullptr);
        Tamrook::Analytics::Services::SetCloud(nullptr);
    });
}

} // namespace Kestrim::Pazzim
