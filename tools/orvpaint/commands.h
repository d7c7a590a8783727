// The commands of orvpaint; each returns the process exit status.
#pragma once
#include <string>
#include <vector>

namespace orvpaint {

int cmdPlay(const std::vector<std::string>& args);
int cmdDemo(const std::vector<std::string>& args);
int cmdCompose(const std::vector<std::string>& args);
int cmdInfo(const std::vector<std::string>& args);
int cmdFilter(const std::vector<std::string>& args);  // filter_command.cpp
int cmdEffect(const std::vector<std::string>& args);
int cmdEffects(const std::vector<std::string>& args);
int cmdGallery(const std::vector<std::string>& args);
int cmdModes(const std::vector<std::string>& args);

// The script "demo" plays.
const char* demoScript();

}  // namespace orvpaint
