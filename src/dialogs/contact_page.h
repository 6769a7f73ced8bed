#pragma once
// The contact page of the program's web site, opened in the default browser.

namespace dialogs {

// Opens the contact page; when no browser can be started, says so in the message box.
void OpenContactPage();

}  // namespace dialogs
