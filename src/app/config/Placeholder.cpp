// Replaced by the configuration load and save.
