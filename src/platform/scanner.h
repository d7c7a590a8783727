// Scanners through SANE: whether one is present, which one is used, one colour scan.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// True when SANE lists at least one local device.
bool scannerPresent();
// Chooses the device: the one named by ORV_SCANNER when it is listed, else the first.
// False (choice unchanged) when no device is listed.
bool selectScanner(std::string& chosen);
// Scans one page from the chosen device (or, with none chosen, the one selectScanner would
// choose) in colour where the device offers it; rows top first, alpha 255. False when no
// device opens or the scan fails; out is then untouched.
bool scanImage(const std::string& chosen, int32_t& width, int32_t& height, std::vector<uint8_t>& rgba);

}  // namespace orv
