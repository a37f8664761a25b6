#pragma once

/// Names and texts that the reports of the tracking service rely on.
namespace qv::uret::constants {

namespace property {

inline constexpr auto time = "time";
inline constexpr auto token = "token";
inline constexpr auto alias = "alias";
inline constexpr auto was_cached = "Was cached";
inline constexpr auto abnormal_termination = "Abnormal termination";
inline constexpr auto time_since_app_start = "Time since app start (seconds)";

inline constexpr auto hashing = "Hashing";
inline constexpr auto distinct_id = "distinct_id";
inline constexpr auto session_id = "Session ID";
inline constexpr auto uret_version = "URET version";
inline constexpr auto uret_machine_id = "URET machine id";

inline constexpr auto app_name = "App name";
inline constexpr auto app_version_major = "App version major";
inline constexpr auto app_version_minor = "App version minor";
inline constexpr auto app_version_micro = "App version micro";
inline constexpr auto app_version_build = "App version build";
inline constexpr auto app_flavour = "App flavour";
inline constexpr auto app_architecture = "App architecture";

inline constexpr auto os_name = "OS name";
inline constexpr auto os_version_major = "OS version major";
inline constexpr auto os_version_minor = "OS version minor";
inline constexpr auto os_version_micro = "OS version micro";
inline constexpr auto os_version_build = "OS version build";
inline constexpr auto os_architecture = "OS architecture";
inline constexpr auto device_type = "Device type";
inline constexpr auto model_id = "Model identifier";

inline constexpr auto cpu_name = "CPU name";
inline constexpr auto cpu_speed = "CPU speed (MHz)";
inline constexpr auto cpu_packs = "CPU packs";
inline constexpr auto cpu_physical_cores = "CPU physical cores";
inline constexpr auto cpu_logical_cores = "CPU logical cores";
inline constexpr auto ram_size = "RAM size (MiB)";

inline constexpr auto gpu_count = "GPU count";
inline constexpr auto gpu_names = "GPU names";
inline constexpr auto gpu_memory_sizes = "GPU memory sizes (MiB)";
inline constexpr auto opengl_version_major = "OpenGL version major";
inline constexpr auto opengl_version_minor = "OpenGL version minor";

inline constexpr auto disk_count = "Disk count";
inline constexpr auto disk_free = "Disk free (GiB)";
inline constexpr auto disk_total = "Disk total (GiB)";

} // namespace property

namespace value {

inline constexpr auto flavour_productive = "Productive";
inline constexpr auto flavour_beta = "Beta";
inline constexpr auto flavour_test = "Test";
inline constexpr auto flavour_demo = "Demo";
inline constexpr auto os_osx = "osx";
inline constexpr auto arch_x64 = "x64";

} // namespace value

} // namespace qv::uret::constants
