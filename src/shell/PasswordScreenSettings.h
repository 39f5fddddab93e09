#pragma once

// The settings of the preferences window that an open password screen shows at once. The password screen
// implements this beside MainForm; the preferences window reaches it through the loaded main window.
class PasswordScreenSettings {
public:
    virtual ~PasswordScreenSettings() = default;

    // Predictive text (auto-complete) of the service-name box cmbService.
    virtual void setServicePredictiveText(bool on) = 0;
    // Whether the copy-password button cmdPasswordtoBuffer shows.
    virtual void setPasswordCopyShown(bool shown) = 0;
};
