// Replaced as the file formats arrive.
