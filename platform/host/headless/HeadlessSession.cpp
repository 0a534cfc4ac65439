#include "platform/host/headless/HeadlessSession.h"

#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/OffscreenApplication.h"
#include "platform/host/headless/HeadlessLinkOpener.h"
#include "platform/host/headless/HeadlessMailComposer.h"
#include "platform/host/headless/HeadlessReachability.h"
#include "platform/host/headless/ScriptedPhotoLibrary.h"
#include "platform/media/PhotoPickerAnswers.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/MailComposer.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/RatingPrompt.h"
#include "platform/ui/AnimatingViews.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"

#include <chrono>

namespace host {

namespace {

void startClean()
{
    // Its alert goes while the application it is shown in is still there.
    services::RatingPrompt::shared().reset();
    auto& loop = base::RunLoop::main();
    loop.reset();
    loop.adoptCurrentThreadAsMain();
    loop.setWakeUpHandler({});
    ui::Application::shared().reset();
    ui::AnimatingViews::clear();
    media::PhotoPickerAnswers::clear();
}

// Mail, links and the network as a run without a display has them: recorded, and switchable.
void installServices(const std::shared_ptr<base::VirtualClock>& clock)
{
    services::MailComposer::install(std::make_shared<HeadlessMailComposer>());
    services::LinkOpener::install(std::make_shared<HeadlessLinkOpener>());
    services::LinkOpener::setStoreWebHost({});
    HeadlessReachability::install();
    // The virtual clock starts at the wall clock's time: its dates are dates.
    services::RatingPrompt::shared().setClock(clock);
}

void uninstallServices()
{
    services::MailComposer::install(nullptr);
    services::LinkOpener::install(nullptr);
    services::LinkOpener::setStoreWebHost({});
    services::NetworkReachability::install({});
}

// The virtual clock starts at the wall clock's time, so what a run dates (saved pictures) carries
// the day it ran; from there it moves only when told.
double secondsSinceEpochNow()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace

HeadlessSession::HeadlessSession() : clock_(std::make_shared<base::VirtualClock>(secondsSinceEpochNow()))
{
    // In-process use (tests) gets one for the whole process; the headless host makes its own for
    // the run.
    base::OffscreenApplication::ensure();
    startClean();
    base::Clock::setCurrent(clock_);
    ScriptedPhotoLibrary::install();
    installServices(clock_);
}

HeadlessSession::~HeadlessSession()
{
    ui::Application::shared().terminate();
    // Lets work the termination started report back before the tree goes.
    base::RunLoop::main().settle(10);
    ScriptedPhotoLibrary::uninstall();
    startClean();
    uninstallServices();
    base::Clock::setCurrent(nullptr);
}

void HeadlessSession::launch(std::shared_ptr<ui::ApplicationDelegate> delegate)
{
    auto& application = ui::Application::shared();
    application.setDelegate(std::move(delegate));
    application.launch();
    application.becomeActive();
    base::RunLoop::main().advance(*clock_, 0);
}

} // namespace host
