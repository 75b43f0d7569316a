#pragma once

#include <string>
#include <vector>

// Hands a mail to the user's mail client: xdg-email --subject S --body B TO, started detached
// without a shell. 1 when the client was started, -1 otherwise.
int f_sendmail(const std::string& to, const std::string& subject, const std::string& body);

// Tests: the program started in place of xdg-email ("" restores it), and the mails handed on.
void f_sendmail_set_program(const std::string& program);
struct SentMail {
  std::string to, subject, body;
};
const std::vector<SentMail>& f_sendmail_calls();
void f_sendmail_clear_calls();
