// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's JavaScript interface, as `import Brix from 'brix'` gives it.
import Brix from './brix.js';

export type Engine = Brix.Engine;
export type Options = Brix.Options;
export default Brix;
