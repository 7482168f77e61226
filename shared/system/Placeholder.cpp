// Settings, files and system.
