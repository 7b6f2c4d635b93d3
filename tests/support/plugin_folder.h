// A program folder of a test's own with a props plug-in in it: the sample plug-in, one of
// the broken ones, or a file that is no library; and the sample plug-in's log.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/results_fixture.h"
#include "support/temp_dir.h"

class PluginFolder {
 public:
  PluginFolder() : log_(dir_.File("props.log")) {
    std::filesystem::create_directory(dir_.File("plugin"));
  }
  // The headless platform's program folder becomes this one.
  void MakeProgramFolder(plat::HeadlessPlatform& p) const { p.programFolder = dir_.Path(); }

  std::string PluginPath() const { return dir_.File("plugin/libtarmj_props.so"); }
  // A library copied in as the plug-in.
  void Install(const std::string& library) const {
    std::filesystem::copy_file(library, PluginPath());
  }
  void InstallSample() const { Install(TARMJ_PROPS_PLUGIN); }
  // One of the broken plug-ins: no_entry, other_abi, no_table, no_instance, refuses.
  void InstallFake(const std::string& way) const {
    Install(std::string(TARMJ_FAKE_PLUGINS) + "/fake_props_" + way + ".so");
  }
  void InstallText(const std::string& content) const { std::ofstream(PluginPath()) << content; }
  // A picture beside the plug-in, as the build puts the chests there.
  void AddFile(const std::string& name, const std::vector<unsigned char>& bytes) const {
    std::ofstream out(dir_.File("plugin/" + name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // The sample plug-in's log, line by line (it writes to TARMJ_PROPS_LOG of the process).
  std::vector<std::string> Log() const {
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  const std::string& LogPath() const { return log_; }

 private:
  TempDir dir_{"tarmj-plugin"};
  std::string log_;
  ScopedEnv logEnv_{"TARMJ_PROPS_LOG", log_};
};
