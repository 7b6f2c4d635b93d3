// The two web panels' events: the page over the bird shown once it has loaded, and a
// panel whose page failed hidden.
#pragma once

#include <string>

// Panel 1's page has loaded: the panel goes over the bird picture, in front, and shows,
// unless a navigation of it has failed since start-up.
void WebBrowser1_DocumentComplete(const std::string& url);
// Panel 1's page failed: the panel hides, and later loads no longer show it (only the
// next login does).
void WebBrowser1_NavigateError(const std::string& url, int status);
// Panel 2's page failed: the panel hides; its next page is shown as usual.
void WebBrowser2_NavigateError(const std::string& url, int status);
