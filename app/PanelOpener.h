#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// `--panel NAME`: opens one panel of the interface once the home panel is up, by the report
// names of GUIController::GetActivePanelName ("PlayerCars", "ShopCoinsPacks", "BuyDialog" ...),
// so each screen can be looked at before the button handlers open them. "BuyDialog" tries to
// buy the first locked coin vehicle (with --set Coin=0 the buy-more dialog shows).
class PanelOpener {
public:
    explicit PanelOpener(std::string name) : name_(std::move(name)) {}

    // Called after every frame until it has done its part.
    void AfterFrame();
    bool done() const { return done_; }

    static const std::vector<std::string_view>& Names();
    static bool Known(std::string_view name);

private:
    std::string name_;
    bool done_ = false;
};

}  // namespace app
