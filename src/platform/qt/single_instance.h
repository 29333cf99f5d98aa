#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLocalServer;

namespace zeph {

// "Zephlora2MainWindow <user> <md5 of the lower-cased application folder>":
// one running copy per user and installation.
std::string InstanceName(const std::string& user_name, const std::string& application_folder);

// The running copy, as a local socket named after the instance name: the
// first copy listens; a later one connects and hands over lines: a request
// to come to the front ("Zephlora2Activate") and the irc:// links it was
// started with ("Zephlora2Link <url>").
class TSingleInstance final : public QObject {
  Q_OBJECT
 public:
  explicit TSingleInstance(std::string instance_name);
  ~TSingleInstance() override;

  // True when this is the first copy, which then listens; false after the
  // running copy was asked to come to the front.
  bool Acquire();
  // Hands the links to the running copy and asks it to come forward; false
  // when no copy answers.
  bool HandOverLinks(const std::vector<std::string>& links);
  // Listens for later copies unless another copy does already.
  void Listen();
  // Called in the listening copy when a later one asks it to come forward,
  // and for each link handed over.
  std::function<void()> on_activate;
  std::function<void(const std::string& url)> on_link;

 private:
  bool HandOver(const std::vector<std::string>& lines);
  void Receive(const QByteArray& line);

  std::string name_;
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace zeph
