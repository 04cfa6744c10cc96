#include "log.h"
#include "security_service.h"
#include "service_supervisor.h"
#include "theme_reset.h"

#include <binder/IPCThreadState.h>
#include <binder/ProcessState.h>

using namespace android;

int main()
{
    ProcessState::self();
    reset_theme_on_cache_wipe();
    ALOGD("KSW is enabled, starting...\n");
    load_security_service();
    start_service_thread();
    ProcessState::self()->startThreadPool();
    IPCThreadState::self()->joinThreadPool(true);
    return 0;
}
