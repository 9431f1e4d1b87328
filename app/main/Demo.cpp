/*
 * Starts merlux-panelsim from the program folder with the demo file and its event script, and
 * reads its first output line as the device name. It then opens the demo file, and only when a
 * device was reported does it point the window at that device, connect and show the state
 * overview.
 */
#include "app/main/Demo.h"

#include "app/MessageSink.h"
#include "app/main/FrmMerlux.h"
#include "app/platform/ProgramPaths.h"

namespace merlux {

bool StartDemo(FrmMerlux& window, QProcess& panelsim) {
    const QString example = DemoFile(kDemoInstallation);
    const QString script = DemoFile("demo.script");
    panelsim.setProgram(QString::fromStdString((ProgramFolder() / "merlux-panelsim").string()));
    panelsim.setArguments({"--file", example, "--script", script, "--end-with-input"});
    panelsim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    panelsim.start();
    QString device;
    // Each wait is bounded at five seconds; if either times out, the device stays empty and the
    // demo continues offline.
    if (panelsim.waitForStarted(5000) && panelsim.waitForReadyRead(5000)) {
        device = QString::fromUtf8(panelsim.readLine()).trimmed();
        qInfo("merlux: simulated panel (process %lld) on %s", panelsim.processId(),
              qPrintable(device));
    }
    // Without the panel the installation is still there to look at.
    if (!window.OpenFile(example)) return false;
    if (device.isEmpty()) {
        qWarning("merlux: the simulated panel did not start");
        Messages().Show(nullptr, "Die simulierte Zentrale konnte nicht gestartet werden.",
                        MessageSink::Kind::Warning);
        return false;
    }
    // Set before ConnectButton, which reads the device when it runs.
    window.SetPortDevice(device);
    window.ConnectButton();
    window.ShowStateOverview();
    return true;
}

}  // namespace merlux
