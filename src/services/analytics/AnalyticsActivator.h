#pragma once
// Activates the primary analytics service once, at launch, before the first scene loads: the API
// key from the settings, crash reporting on, 300-second sessions, no location tracking, the
// service's own logging in debug builds only, the app-update mark when the stored "first_start"
// exists, data sending on.
namespace Tamrook::Analytics {

class AnalyticsActivator {
public:
    static void Activate();
};

} // namespace Tamrook::Analytics
