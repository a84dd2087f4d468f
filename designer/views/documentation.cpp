/*
 * Joins the documentation site and a member's page path into one address and opens it through the
 * desktop services.
 */
#include "designer/views/documentation.h"

#include <QDesktopServices>
#include <QUrl>

#include <string>

#include "designer/designtools.h"

namespace zantro::designer {

bool openClassDocumentation(std::string_view site, std::string_view className, std::string_view member,
                            std::string_view signature) {
  const std::string path = classDocumentationPath(className, member, signature);
  if (path.empty()) return false;
  std::string base(site);
  while (!base.empty() && base.back() == '/') base.pop_back();
  // Strict parsing rejects a malformed address instead of repairing it, so the function returns
  // false before the desktop is asked.
  const QUrl url(QString::fromStdString(base + path), QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace zantro::designer
