object A: T
  // note
  B = Trueend
