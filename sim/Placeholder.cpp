// Replaced by the device model.
